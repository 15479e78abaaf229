#include "framework/Exception.h"

#include <cstdio>

namespace CORV_Exception {

Exception::Exception(const char* message)
{
    // snprintf never writes past the field and always terminates it.
    std::snprintf(m_szMessage, sizeof m_szMessage, "%s", message ? message : "");
}

const char* Exception::What() const
{
    return m_szMessage;
}

Out_of_range::Out_of_range(const char* message) : Exception(message) {}

}  // namespace CORV_Exception
