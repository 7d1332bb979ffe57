/*
 * Shows text panels in a status bar and turns a left click on one into a signal carrying its
 * number. A panel's key is stored as the label's object name, and later reads and writes of the
 * text find the label by it. The list only grows, so a number once given keeps naming the same
 * panel.
 */
#include "platform/StatusBar.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace {

// A panel reports a click (press and release on it) to the bar.
class Panel final : public QLabel {
public:
    Panel(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), m_clicked(std::move(clicked))
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that took the press, so dragging off the panel before
        // letting go cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

} // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

void StatusBar::addPanel(const QString& key, const QString& text, Twips width)
{
    // Taken before the append: the first panel gets 1.
    const int index = int(m_panels.size()) + 1;
    auto* label = new Panel(
        text, [this, index] { emit PanelClick(index); }, this);
    label->setObjectName(key);
    label->setToolTip(text);
    label->setFixedWidth(width.toPixels());
    addWidget(label);
    m_panels.append(label);
}

void StatusBar::setPanelText(const QString& key, const QString& text)
{
    if (QLabel* label = panel(key))
        label->setText(text);
}

QString StatusBar::panelText(const QString& key) const
{
    const QLabel* label = panel(key);
    return label ? label->text() : QString();
}

int StatusBar::panelCount() const
{
    return int(m_panels.size());
}

QLabel* StatusBar::panel(const QString& key) const
{
    // Where two panels share a key, the one added first is found.
    for (QLabel* label : m_panels) {
        if (label->objectName() == key)
            return label;
    }
    return nullptr;
}
