#include <QTest>

class tst_Parts : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_APPLESS_MAIN(tst_Parts)
#include "tst_Parts.moc"
