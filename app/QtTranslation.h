#pragma once

// Qt's own texts in Japanese: the buttons and labels of the file dialogs, the message
// boxes' buttons and the overwrite question, whatever the user's locale, since the whole
// interface of the program is Japanese.
namespace Kelvora {

// Loads Qt's Japanese translation (qtbase_ja.qm from Qt's translations folder) into the
// running application, beside the program's own (built in), which supplies the texts of
// Qt's dialogs that Qt's lacks, and makes Japanese the default locale of its widgets.
// Without Qt's translation file, Qt's texts stay English and the program runs on; false
// then.
bool installQtTranslation();

} // namespace Kelvora
