/*
 * Runs a single Qt Test slot whose body does nothing.
 */
#include <QTest>

class tst_Codec : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_APPLESS_MAIN(tst_Codec)
#include "tst_Codec.moc"
