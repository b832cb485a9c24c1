// Rectangles joined as they come, and a region made of many in one pass.
#include "dock/icons/coarseregion.h"

#include <QRandomGenerator>
#include <QtTest>

class TestCoarseRegion : public QObject
{
    Q_OBJECT

private slots:
    // Two rectangles said to join make exactly their bounding rectangle:
    // side by side on one band, one above the other in one column, or one
    // inside the other. Rectangles on small grids meet in every way.
    void rectanglesThatJoinMakeTheirBounds()
    {
        QCOMPARE(joinsExactly(QRect(0, 0, 10, 5), QRect(10, 0, 4, 5)), true);  // touching on a band
        QCOMPARE(joinsExactly(QRect(0, 0, 10, 5), QRect(0, 3, 10, 9)), true);  // overlapping in a column
        QCOMPARE(joinsExactly(QRect(0, 0, 10, 10), QRect(2, 2, 3, 3)), true);  // inside
        QCOMPARE(joinsExactly(QRect(0, 0, 10, 5), QRect(11, 0, 4, 5)), false); // a pixel apart
        QCOMPARE(joinsExactly(QRect(0, 0, 10, 5), QRect(10, 1, 4, 5)), false); // off the band
        QRandomGenerator rng(20261213);
        int joined = 0;
        for (int round = 0; round < 4000; ++round) {
            const auto any = [&rng] {
                return QRect(int(rng.bounded(6)), int(rng.bounded(6)), 1 + int(rng.bounded(5)), 1 + int(rng.bounded(5)));
            };
            const QRect a = any(), b = any();
            if (!joinsExactly(a, b))
                continue;
            ++joined;
            QCOMPARE(QRegion(a) + b, QRegion(a | b));
            QCOMPARE(joinsExactly(b, a), true);
        }
        QVERIFY(joined > 100);
    }

    // The region made in one pass is the one the rectangles make one by
    // one, band for band: overlapping, touching, nested, empty and lone
    // rectangles, on small grids where they meet in every way and on a
    // bar-sized one. What is taken from it and added to it stays the same.
    void aRegionMadeInOnePassIsTheSameRegion()
    {
        QCOMPARE(regionOf({}), QRegion());
        QCOMPARE(regionOf({ QRect() }), QRegion());
        QCOMPARE(regionOf({ QRect(3, 4, 5, 6) }), QRegion(3, 4, 5, 6));
        QRandomGenerator rng(20261214);
        for (int round = 0; round < 3000; ++round) {
            const bool small = round % 2 == 0;
            const int n = int(rng.bounded(small ? 8 : 24));
            QVector<QRect> rects;
            QRegion oneByOne;
            for (int i = 0; i < n; ++i) {
                const QRect r = small ? QRect(int(rng.bounded(8)), int(rng.bounded(8)), int(rng.bounded(6)), int(rng.bounded(6)))
                                      : QRect(int(rng.bounded(1200)), int(rng.bounded(200)), int(rng.bounded(140)),
                                              int(rng.bounded(140)));
                rects << r;
                oneByOne += r;
            }
            const QRegion made = regionOf(rects);
            QVERIFY2(made == oneByOne, qPrintable(QString("round %1").arg(round)));
            QCOMPARE(made.rectCount(), oneByOne.rectCount());
            QCOMPARE(made.boundingRect(), oneByOne.boundingRect());
            const QRect cut(int(rng.bounded(1200)), int(rng.bounded(200)), 60, 60);
            QCOMPARE(made.subtracted(cut), oneByOne.subtracted(cut));
            QCOMPARE(made + cut, oneByOne + cut);
        }
    }
};

QTEST_GUILESS_MAIN(TestCoarseRegion)
#include "tst_coarseregion.moc"
