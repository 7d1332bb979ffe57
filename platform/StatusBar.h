#pragma once

#include <QStatusBar>

class QLabel;

// A status bar of panels that are found by key. Panels are numbered from 1 in the order
// they were added; a click on one is reported with its number.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel widthTwips wide, whatever its text; the text doubles as its tool tip.
    void addPanel(const QString& key, const QString& text, double widthTwips);
    void setPanelText(const QString& key, const QString& text);
    QString panelText(const QString& key) const;
    int panelCount() const;

signals:
    void PanelClick(int index);

private:
    QLabel* panel(const QString& key) const;

    QList<QLabel*> m_panels;
};
