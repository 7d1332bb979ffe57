/*
 * Turns an errno value into one finished Japanese sentence through a switch, in which codes that
 * come to the same for the user share a text.
 */
#include "files/SystemError.h"

#include "files/MemoryGuard.h"

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace SystemError {

QString reason(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return u"ファイルまたはフォルダーが見つかりません。"_s;
    case ENOTDIR:
        return u"パスの途中にフォルダーではないファイルがあります。"_s;
    case EISDIR:
        return u"同じ名前のフォルダーがあります。"_s;
    case EEXIST:
        return u"同じ名前のファイルがあります。"_s;
    case EACCES:
    case EPERM:
        return u"アクセスが拒否されました。権限がありません。"_s;
    case EROFS:
        return u"読み取り専用のファイルシステムです。"_s;
    case ENOSPC:
        return u"ディスクの空き容量が足りません。"_s;
    case EDQUOT:
        return u"ディスクの使用量の上限を超えました。"_s;
    case EFBIG:
        return u"ファイルが大きすぎます。"_s;
    case EIO:
        return u"入出力エラーが発生しました。"_s;
    case ENAMETOOLONG:
        return u"ファイル名が長すぎます。"_s;
    case ELOOP:
        return u"シンボリックリンクが多すぎるか、循環しています。"_s;
    case EBUSY:
    case ETXTBSY:
        return u"ファイルは使用中です。"_s;
    case EMFILE:
    case ENFILE:
        return u"開いているファイルが多すぎます。"_s;
    case ENXIO:
    case ENODEV:
        return u"デバイスがありません。"_s;
    case ESTALE:
        return u"ファイルが無効になりました。"_s;
    case ENOMEM:
        // Asked of MemoryGuard, so that ENOMEM reads the same as a shortage the guard itself
        // caught in TextFile.
        return MemoryGuard::outOfMemoryReason();
    default:
        // The number stays in the text, so that an error without a sentence here can still be told
        // apart from others.
        return u"エラーが発生しました (エラー番号 %1)。"_s.arg(errorNumber);
    }
}

} // namespace SystemError
