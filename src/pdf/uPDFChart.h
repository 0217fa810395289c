#pragma once
// A chart (platform/uChart.h) drawn as vectors into a page's content stream.
#include "pdf/uPDFContent.h"
#include "platform/uChart.h"

/// Appends `chart` to `content`, filling the box of `width` × `height`
/// points whose lower left corner is at (x, y) on the page; the text is set
/// in Helvetica (F3). The graphics state is saved and restored around it.
void AddPDFChart(xPDFContent& content, const rChart& chart, double x, double y, double width,
                 double height);
