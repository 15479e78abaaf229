// Grid of width x height elements stored row after row; element (col, row) is
// number col + row * width. Every access tests both indices and throws
// CORV_Exception::Out_of_range ("d2dArray") outside the grid. The grid does not
// own what its pointers point to.
#pragma once

#include <vector>
#include "framework/Exception.h"

namespace CORVFramework {

template <class T>
class d2dArray {
public:
    d2dArray() : m_nWidth(0), m_nHeight(0) {}

    // Keeps every element that lies inside both the old and the new size at
    // its (col, row); new places get T(). A negative size counts as 0.
    void Resize(int cols, int rows)
    {
        if (cols < 0)
            cols = 0;
        if (rows < 0)
            rows = 0;
        if (cols == m_nWidth && rows == m_nHeight)
            return;
        std::vector<T> data(size_t(cols) * size_t(rows), T());
        int keepCols = cols < m_nWidth ? cols : m_nWidth;
        int keepRows = rows < m_nHeight ? rows : m_nHeight;
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c)
                data[size_t(c) + size_t(r) * size_t(cols)] = m_Data[size_t(c) + size_t(r) * size_t(m_nWidth)];
        m_Data.swap(data);
        m_nWidth = cols;
        m_nHeight = rows;
    }

    T* At(int col, int row)
    {
        CheckIndex(col, row);
        return &m_Data[size_t(col) + size_t(row) * size_t(m_nWidth)];
    }
    const T* At(int col, int row) const
    {
        CheckIndex(col, row);
        return &m_Data[size_t(col) + size_t(row) * size_t(m_nWidth)];
    }

    void CheckIndex(int col, int row) const
    {
        if (col < 0 || row < 0 || col >= m_nWidth || row >= m_nHeight)
            throw CORV_Exception::Out_of_range("d2dArray");
    }

    std::vector<T> m_Data;
    int m_nWidth;
    int m_nHeight;
};

}  // namespace CORVFramework
