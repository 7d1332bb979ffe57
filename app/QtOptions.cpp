#include "app/QtOptions.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The options that Qt 6.4 takes for itself, as QCoreApplication, QGuiApplication, its X11
// platform and QApplication read them; on X11, -geometry, -title and -icon stand for
// -qwindowgeometry, -qwindowtitle and -qwindowicon. Most take a value, the next argument.
const QStringList optionsWithValue = {
    u"platform"_s,
    u"platformpluginpath"_s,
    u"platformtheme"_s,
    u"plugin"_s,
    u"qwindowgeometry"_s,
    u"geometry"_s,
    u"qwindowtitle"_s,
    u"title"_s,
    u"qwindowicon"_s,
    u"icon"_s,
    u"session"_s,
    u"display"_s,
    u"name"_s,
    u"visual"_s,
};
// These take it as the next argument or after "=".
const QStringList optionsWithValueOrInline = {u"style"_s, u"stylesheet"_s, u"qmljsdebugger"_s};
// These take none; -qdevel and -qdebug mean nothing any more, but Qt still takes them.
const QStringList optionsAlone = {u"reverse"_s, u"testability"_s, u"widgetcount"_s, u"nograb"_s,
                                  u"dograb"_s,  u"qdevel"_s,      u"qdebug"_s};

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
        const bool valueApart =
            optionsWithValue.contains(name) || optionsWithValueOrInline.contains(name);
        if (valueApart && i + 1 < arguments.size()) {
            ++i; // its value
            continue;
        }
        if (optionsAlone.contains(name) ||
            (name.contains(u'=') && optionsWithValueOrInline.contains(name.section(u'=', 0, 0))))
            continue;
        kept.append(arguments.at(i));
    }
    return kept;
}
