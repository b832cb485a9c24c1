#pragma once
#include <QRegion>
#include <QVector>

// A repaint of many small rectangles costs more than their pixels: each is
// cleared, clipped and sent to the display on its own, and each clip edge
// slows every drawing that crosses it. The region given back covers the one
// given, in fewer rectangles: neighbours are joined into their bounding
// rectangle while what that adds costs no more than the rectangles it saves
// (`rectCost`, in pixels a rectangle is worth).
QRegion coarseRegion(const QRegion &region, int rectCost);

// Whether a | b is exactly their union: one holds the other, or they
// overlap or touch along a shared band (same top and bottom) or column
// (same left and right).
bool joinsExactly(const QRect &a, const QRect &b);
// Adds `r` to the list, joined to the last rectangle when the two join
// exactly: rectangles that come side by side stay one.
void addJoined(QVector<QRect> &rects, const QRect &r);

// The region the rectangles cover, made in one pass: adding them one by one
// costs each rectangle a walk through all the region's bands so far.
QRegion regionOf(const QVector<QRect> &rects);
