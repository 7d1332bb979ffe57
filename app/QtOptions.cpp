#include "app/QtOptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The options of QGuiApplication, its X11 platform and QApplication, as Qt documents them.
const QStringList optionsWithValue = {
    u"platform"_s,        u"platformpluginpath"_s, u"platformtheme"_s, u"plugin"_s,
    u"qwindowgeometry"_s, u"qwindowicon"_s,        u"qwindowtitle"_s,  u"session"_s,
    u"display"_s,         u"geometry"_s,           u"style"_s,         u"stylesheet"_s,
};
const QStringList optionsAlone = {u"reverse"_s, u"widgetcount"_s};
const QString valueInline = u"qmljsdebugger"_s;

// The option's name without its dashes, or an empty string for what is no option.
QString optionName(const QString& argument)
{
    if (argument.startsWith(u"--"_s))
        return argument.mid(2);
    if (argument.startsWith(u'-'))
        return argument.mid(1);
    return {};
}

} // namespace

QStringList withoutQtOptions(const QStringList& arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString name = optionName(arguments.at(i));
        const QString beforeValue = name.section(u'=', 0, 0);
        if (optionsWithValue.contains(name) && i + 1 < arguments.size()) {
            ++i; // its value
            continue;
        }
        if (optionsAlone.contains(name) ||
            (name.contains(u'=') &&
             (optionsWithValue.contains(beforeValue) || beforeValue == valueInline)))
            continue;
        kept.append(arguments.at(i));
    }
    return kept;
}
