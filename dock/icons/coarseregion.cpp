/*
 * Builds QRegions from rectangle lists. addJoined merges neighbours as a list is collected, using
 * joinsExactly. regionOf cuts the plane at every top and bottom edge, unites the spans within each
 * band, and lengthens the previous band when the spans repeat. It then hands the finished
 * rectangles to the region in one call.
 */
#include "coarseregion.h"

#include <QVarLengthArray>

#include <algorithm>

bool joinsExactly(const QRect &a, const QRect &b)
{
    // With a = QRect(0,0,10,5) and b = QRect(10,0,5,5): the tops and bottoms match and b.left() 10
    // <= a.right()+1 = 10, so they touch in a band and a | b = QRect(0,0,15,5) exactly.
    const bool band = a.top() == b.top() && a.bottom() == b.bottom() && a.left() <= b.right() + 1
        && b.left() <= a.right() + 1;
    const bool column = a.left() == b.left() && a.right() == b.right() && a.top() <= b.bottom() + 1
        && b.top() <= a.bottom() + 1;
    return band || column || a.contains(b) || b.contains(a);
}

void addJoined(QVector<QRect> &rects, const QRect &r)
{
    if (r.isEmpty())
        return;
    // Only the last rectangle is compared, so pieces join only when they arrive one after another
    // along a band or column.
    if (!rects.isEmpty() && joinsExactly(rects.last(), r))
        rects.last() |= r;
    else
        rects.append(r);
}

QRegion regionOf(const QVector<QRect> &rects)
{
    QVarLengthArray<int, 64> ys;
    for (const QRect &r : rects) {
        if (!r.isEmpty()) {
            ys.append(r.top());
            // Edges are exclusive (bottom()+1), so a rectangle ending at y 4 and one starting at y
            // 5 share the edge 5.
            ys.append(r.bottom() + 1);
        }
    }
    if (ys.isEmpty())
        return QRegion();
    std::sort(ys.begin(), ys.end());
    ys.resize(int(std::unique(ys.begin(), ys.end()) - ys.begin()));
    // Between two neighbouring edges every rectangle covers the whole band
    // or none of it: the band is the union of their spans. A band that
    // continues the last with the same spans lengthens it, as the region
    // keeps them.
    using Spans = QVarLengthArray<QPair<int, int>, 32>;
    QVector<QRect> out;
    Spans spans, last;
    int lastStart = 0, lastEnd = INT_MIN;
    for (int i = 0; i + 1 < ys.size(); ++i) {
        const int y0 = ys[i], y1 = ys[i + 1];
        spans.clear();
        for (const QRect &r : rects) {
            if (!r.isEmpty() && r.top() <= y0 && r.bottom() + 1 >= y1)
                spans.append({ r.left(), r.right() + 1 });
        }
        if (spans.isEmpty())
            continue;
        std::sort(spans.begin(), spans.end());
        int n = 0;
        for (int j = 1; j < spans.size(); ++j) {
            // Spans are [left, right+1), so touching spans merge too: (0,10), (10,20), (25,30)
            // become (0,20), (25,30).
            if (spans[j].first <= spans[n].second)
                spans[n].second = qMax(spans[n].second, spans[j].second);
            else
                spans[++n] = spans[j];
        }
        spans.resize(n + 1);
        // lastEnd equals y0 only when the previous kept band ends exactly here; an empty band in
        // between leaves lastEnd behind, so bands across a gap stay separate rectangles.
        if (lastEnd == y0 && spans == last) {
            for (int j = lastStart; j < out.size(); ++j)
                out[j].setBottom(y1 - 1);
            lastEnd = y1;
            continue;
        }
        lastStart = out.size();
        for (const auto &s : qAsConst(spans))
            out.append(QRect(s.first, y0, s.second - s.first, y1 - y0));
        last = spans;
        lastEnd = y1;
    }
    QRegion region;
    region.setRects(out.constData(), out.size());
    return region;
}
