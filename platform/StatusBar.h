#pragma once

#include "platform/Twips.h"

#include <QStatusBar>

class QLabel;

// A status bar of panels that are found by key. Panels are numbered from 1 in the order
// they were added; a click on one is reported with its number.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Adds a panel width wide, whatever its text; the text doubles as its tool tip.
    void addPanel(const QString& key, const QString& text, Twips width);
    void setPanelText(const QString& key, const QString& text);
    QString panelText(const QString& key) const;
    int panelCount() const;

signals:
    void PanelClick(int index);

private:
    QLabel* panel(const QString& key) const;

    QList<QLabel*> m_panels;
};
