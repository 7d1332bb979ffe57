#include <QTest>

class tst_Profile : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_APPLESS_MAIN(tst_Profile)
#include "tst_Profile.moc"
