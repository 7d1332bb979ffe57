#include "windows/FileIntake.h"

#include "platform/MsgBox.h"
#include "platform/TextFile.h"

using namespace Qt::Literals::StringLiterals;

namespace FileIntake {

bool isPicture(const QString& path)
{
    const QString extension = path.right(4);
    return extension == u".jpg"_s || extension == u".bmp"_s || extension == u".gif"_s;
}

const QString& invalidPictureText()
{
    static const QString text = u"ピクチャーが不正です"_s;
    return text;
}

const QString& multiFilesCaption()
{
    static const QString caption = u"Document - MultiFiles"_s;
    return caption;
}

std::optional<QString> readTextFile(QWidget* owner, const QString& path)
{
    QString content;
    if (TextFile::read(path, &content, nullptr))
        return content;
    MsgBox::show(owner, u"ファイルを開けなかったり\r\n"_s + path, MsgBox::vbCritical, u"Error"_s);
    return std::nullopt;
}

} // namespace FileIntake
