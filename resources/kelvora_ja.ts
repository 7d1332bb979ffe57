<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's own Japanese translation: the texts of Qt's dialogs that Qt's own
     translation (qtbase_ja.qm of Qt 6.4) lacks, under the names Qt asks for them. -->
<TS version="2.1" language="ja_JP">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <comment>All other platforms</comment>
        <translation>ショートカット</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>ドライブ</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>不明</translation>
    </message>
</context>
</TS>
