/*
 * Gives widgets their font and strings through the engine's managers, turning a missing engine or
 * manager into null, so callers need only test the result.
 */
#include "framework/WidgetText.h"

#include "framework/Engine.h"
#include "framework/StringManager.h"
#include "platform/hgeResourceManager.h"

namespace CORVFramework {

hgeFont* GetWidgetFont(CEngine* engine)
{
    if (!engine || !engine->m_pResourceManager)
        return nullptr;
    return engine->m_pResourceManager->GetFont("Main");
}

const char* GetWidgetString(CEngine* engine, const char* key)
{
    if (!engine || !engine->m_pStringManager || !key)
        return nullptr;
    return engine->m_pStringManager->GetString(key);
}

}  // namespace CORVFramework
