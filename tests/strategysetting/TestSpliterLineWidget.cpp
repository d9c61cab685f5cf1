// SPDX-License-Identifier: MIT
#include "hostapi/kit/theme/CUiResource.h"
#include "strategysetting/CSpliterLineWidget.h"

#include <QImage>
#include <gtest/gtest.h>

// The line runs across the middle pixel row (height / 2) and nowhere else.
TEST(SpliterLineWidget, DrawsOneLineOnTheMiddleRow)
{
    const QColor line = CUiResource::instance()->getColor("clr_param_table_gridline");
    // Integer division gives the expected rows: 3 / 2 = 1, 4 / 2 = 2 and 1 / 2 = 0.
    for (const auto& c : {std::make_pair(3, 1), std::make_pair(4, 2), std::make_pair(1, 0)}) {
        SCOPED_TRACE(c.first);
        CSpliterLineWidget widget;
        EXPECT_EQ(widget.objectName(), "spliter_line_widget");
        widget.resize(40, c.first);
        const QImage image = widget.grab().toImage();
        for (int y = 0; y < c.first; ++y) {
            for (int x : {0, 20, 39})
                EXPECT_EQ(image.pixelColor(x, y) == line, y == c.second) << "x " << x << " y " << y;
        }
    }
}
