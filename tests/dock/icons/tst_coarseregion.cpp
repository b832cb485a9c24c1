// A frame's repaint in few rectangles: what is joined, what is left apart,
// and that the result always covers what changed at a bounded cost.
#include "dock/icons/coarseregion.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

qint64 area(const QRegion &r)
{
    qint64 a = 0;
    for (const QRect &q : r)
        a += qint64(q.width()) * q.height();
    return a;
}

} // namespace

class TestCoarseRegion : public QObject
{
    Q_OBJECT

private slots:
    void smallRegionsStayAsTheyAre()
    {
        QCOMPARE(coarseRegion(QRegion(), 4096), QRegion());
        const QRegion one(QRect(10, 10, 50, 20));
        QCOMPARE(coarseRegion(one, 4096), one);
    }

    // A magnified row: icons of many heights side by side on a band, as a
    // sweep changes them, go out as the band and a few blocks above it.
    void aSkylineBecomesAFewRectangles()
    {
        QRegion row(QRect(0, 100, 900, 64));
        const int heights[] = { 70, 84, 100, 118, 128, 118, 100, 84, 70 };
        for (int i = 0; i < 9; ++i)
            row += QRect(300 + 40 * i, 164 - heights[i], 40, heights[i]);
        QCOMPARE(row.rectCount(), 6);
        const QRegion out = coarseRegion(row, 4096);
        QCOMPARE(out.intersected(row), row);
        QVERIFY2(out.rectCount() <= 3, qPrintable(QString::number(out.rectCount())));
        // Everything in one would paint 7,000 clear pixels more: not worth a rectangle.
        QVERIFY(out.rectCount() > 1);
    }

    // Far apart, joining would repaint more than the rectangles cost: the
    // bubble above the bar and a pixel at the window's corner stay apart.
    void distantRectanglesStayApart()
    {
        const QRegion r = QRegion(QRect(0, 0, 1, 1)) + QRect(600, 900, 60, 37) + QRect(500, 1000, 900, 64);
        const QRegion out = coarseRegion(r, 4096);
        QCOMPARE(out, r);
    }

    // Any region: the result covers it, has no more rectangles, and each
    // rectangle saved costs at most the given number of pixels more.
    void coversWhatChangedAtABoundedCost()
    {
        QRandomGenerator rng(20261211);
        for (int round = 0; round < 300; ++round) {
            QRegion r;
            const int n = 1 + int(rng.bounded(24));
            for (int i = 0; i < n; ++i)
                r += QRect(int(rng.bounded(1200)), int(rng.bounded(300)), 1 + int(rng.bounded(120)),
                           1 + int(rng.bounded(120)));
            const int cost = 1 + int(rng.bounded(8192));
            const QRegion out = coarseRegion(r, cost);
            QCOMPARE(out.intersected(r), r);
            QVERIFY(out.rectCount() <= r.rectCount());
            QVERIFY2(area(out) - area(r) <= qint64(cost) * (r.rectCount() - 1),
                     qPrintable(QString("round %1: %2 more pixels").arg(round).arg(area(out) - area(r))));
        }
    }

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
