// The grid: every index tested, resizing keeps what fits, the exception message.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "framework/Exception.h"
#include "framework/d2dArray.h"

using namespace CORVFramework;

TEST(Grid, IndicesOutsideThrow)
{
    d2dArray<int*> empty;
    EXPECT_THROW(empty.At(0, 0), CORV_Exception::Out_of_range);
    EXPECT_THROW(empty.CheckIndex(-1, 0), CORV_Exception::Out_of_range);

    d2dArray<int*> g;
    g.Resize(3, 2);
    // The last of 3 * 2 cells is index 5 whether the grid is stored by rows (1 * 3 + 2) or by
    // columns (2 * 2 + 1), so this check does not fix the layout.
    EXPECT_EQ(g.At(2, 1), &g.m_Data[5]);
    EXPECT_EQ(*g.At(2, 1), nullptr);
    // Column and row must be tested separately. Stored by rows, (3, 0) would be flat index 3, and
    // stored by columns, (0, 2) would be 2; both lie within the 6 cells. The last row is the
    // smallest int, written as a difference because 2147483648 does not fit an int.
    struct {
        int col, row;
        bool inside;
    } cases[] = {{0, 0, true}, {2, 1, true}, {3, 0, false}, {0, 2, false}, {-1, 0, false}, {0, -1, false},
                 {2, -1, false}, {-2147483647 - 1, 0, false}};
    for (auto c : cases) {
        if (c.inside) {
            EXPECT_NO_THROW(g.CheckIndex(c.col, c.row)) << c.col << "," << c.row;
        } else {
            EXPECT_THROW(g.At(c.col, c.row), CORV_Exception::Out_of_range) << c.col << "," << c.row;
            EXPECT_THROW(g.CheckIndex(c.col, c.row), CORV_Exception::Out_of_range) << c.col << "," << c.row;
        }
    }
    try {
        g.At(3, 0);
        // Reached only if At did not throw.
        FAIL();
    } catch (const CORV_Exception::Exception& e) {
        EXPECT_STREQ(e.What(), "d2dArray");
    }
}

TEST(Grid, ResizeKeepsWhatFits)
{
    // Only the addresses serve, as distinct markers; the ints are never read.
    int cells[3][2];  // p(col, row) = &cells[col][row]
    d2dArray<int*> g;
    g.Resize(3, 2);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            *g.At(c, r) = &cells[c][r];
    // The cell count stays 6 while the shape changes, so a resize that compared only the count
    // would leave the pointers in the wrong cells.
    g.Resize(2, 3);
    EXPECT_EQ(g.m_nWidth, 2);
    EXPECT_EQ(g.m_nHeight, 3);
    ASSERT_EQ(g.m_Data.size(), 6u);
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(*g.At(c, r), &cells[c][r]);
        EXPECT_EQ(*g.At(c, 2), nullptr);
    }
    EXPECT_THROW(g.At(2, 0), CORV_Exception::Out_of_range);

    g.Resize(2, 3);  // same size: nothing changes
    EXPECT_EQ(*g.At(1, 1), &cells[1][1]);
    g.Resize(-5, 4);  // a negative size is an empty grid, not a huge one
    EXPECT_EQ(g.m_nWidth, 0);
    EXPECT_TRUE(g.m_Data.empty());
    EXPECT_THROW(g.At(0, 0), CORV_Exception::Out_of_range);
}

TEST(Grid, ExceptionMessageIsBoundedAndCopied)
{
    std::string longText(200, 'x');
    CORV_Exception::Exception e(longText.c_str());
    // 79 characters and the terminator make 80 bytes; the rest is cut off.
    EXPECT_EQ(std::strlen(e.What()), 79u);
    CORV_Exception::Out_of_range copy = CORV_Exception::Out_of_range("d2dArray");
    CORV_Exception::Out_of_range other(copy);
    EXPECT_STREQ(other.What(), "d2dArray");
    EXPECT_STREQ(CORV_Exception::Exception("%s%n").What(), "%s%n");  // never a format
}
