#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace Kelvora {

bool installQtTranslation()
{
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    QLocale::setDefault(japanese);
    // The application owns the translators, so they live as long as the texts they give.
    auto* own = new QTranslator(QCoreApplication::instance());
    if (own->load(u":/translations/kelvora_ja.qm"_s))
        QCoreApplication::installTranslator(own);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(japanese, u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace Kelvora
