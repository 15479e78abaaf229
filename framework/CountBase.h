// Root of every entity: keeps a count of the live objects, which the engine
// prints at shutdown so that leaked entities show up in the log.
#pragma once

namespace CORVFramework {

extern int g_LiveObjectCount;

class CCountBase {
public:
    CCountBase() { ++g_LiveObjectCount; }
    CCountBase(const CCountBase&) { ++g_LiveObjectCount; }
    CCountBase& operator=(const CCountBase&) { return *this; }
    virtual ~CCountBase() { --g_LiveObjectCount; }
};

}  // namespace CORVFramework
