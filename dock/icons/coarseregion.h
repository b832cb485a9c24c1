#pragma once
#include <QRegion>
#include <QVector>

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
