// The program's own exceptions. The message lives in a fixed field of 80
// characters; a longer message is cut at 79.
#pragma once

namespace CORV_Exception {

class Exception {
public:
    explicit Exception(const char* message);
    virtual ~Exception() = default;
    virtual const char* What() const;

    char m_szMessage[80];
};

// Thrown by a grid access outside the grid; its message is "d2dArray".
class Out_of_range : public Exception {
public:
    explicit Out_of_range(const char* message);
};

}  // namespace CORV_Exception
