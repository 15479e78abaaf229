/*
 * Routes expat's C callbacks to whichever object is the parser's user data at that moment, and
 * ends the parse when a handler throws or elements nest too deep. The object that created the
 * parser is the root; the stop reason and the count of open elements are kept there, shared by its
 * sub-parsers. A sub-parser takes over the callbacks in its constructor and gives them back when
 * the element that installed it ends, when it is deleted, or in ReleaseSubParsers. Because the
 * user data is read afresh for each event, a switch made inside a handler takes effect from the
 * next event.
 */
#include "framework/ExpatWrapper.h"

// The expat callbacks: each finds the object that is the parser's user data now
// and calls its virtual operation. Nothing may unwind through expat's C frames,
// so a throwing handler stops the parse here; the loader reports it afterwards.
struct ExpatTrampolines {
    static expatpp* Current(void* arg)
    {
        return static_cast<expatpp*>(XML_GetUserData(static_cast<XML_Parser>(arg)));
    }

    template <class F>
    static void Guard(void* arg, F call)
    {
        expatpp* cur = Current(arg);
        if (!cur)
            return;
        // The root is fetched before the call: a handler may delete cur, for example through
        // ReturnToParent, and the catch block still needs the root.
        expatpp* root = cur->m_pRoot;
        // Expat may deliver a few more callbacks after XML_StopParser, so they are dropped here.
        if (root->m_nStopReason != expatpp::STOP_NONE)
            return;
        try {
            call(cur);
        } catch (...) {
            root->StopParse(expatpp::STOP_HANDLER_FAILED);
        }
    }

    static void XMLCALL Start(void* p, const char* name, const char** atts)
    {
        Guard(p, [&](expatpp* o) { o->StartElement(name, atts); });
    }
    static void XMLCALL End(void* p, const char* name)
    {
        Guard(p, [&](expatpp* o) { o->EndElement(name); });
    }
    static void XMLCALL Chars(void* p, const char* s, int len)
    {
        Guard(p, [&](expatpp* o) { o->CharData(s, len); });
    }
    static void XMLCALL PI(void* p, const char* target, const char* data)
    {
        Guard(p, [&](expatpp* o) { o->ProcessingInstruction(target, data); });
    }
    static void XMLCALL Default(void* p, const char* s, int len)
    {
        Guard(p, [&](expatpp* o) { o->DefaultHandler(s, len); });
    }
    static int XMLCALL NotStandalone(void* p)
    {
        // Expat takes 0 as a refusal and fails the parse, so 1 is the answer when no handler ran
        // or it threw.
        int result = 1;
        Guard(p, [&](expatpp* o) { result = o->NotStandalone(); });
        return result;
    }
    static void XMLCALL Unparsed(void* p, const char* entityName, const char* base, const char* systemId,
                                 const char* publicId, const char* notationName)
    {
        Guard(p, [&](expatpp* o) { o->UnparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
    }
    static void XMLCALL Notation(void* p, const char* notationName, const char* base, const char* systemId,
                                 const char* publicId)
    {
        Guard(p, [&](expatpp* o) { o->NotationDecl(notationName, base, systemId, publicId); });
    }
    static void XMLCALL NsStart(void* p, const char* prefix, const char* uri)
    {
        Guard(p, [&](expatpp* o) { o->StartNamespace(prefix, uri); });
    }
    static void XMLCALL NsEnd(void* p, const char* prefix)
    {
        Guard(p, [&](expatpp* o) { o->EndNamespace(prefix); });
    }

    static bool Stopped(expatpp* root) { return root->m_nStopReason != expatpp::STOP_NONE; }
};

// ---- expatpp ----

expatpp::expatpp(bool createParser)
    : m_pParser(nullptr), m_pRoot(this), m_nOpenElements(0), m_nStopReason(STOP_NONE)
{
    if (!createParser)
        return;
    m_pParser = XML_ParserCreate(nullptr);
    if (!m_pParser)
        return;
    // User data travels as void* and is read back as expatpp*, so it must be stored as exactly
    // that type, here and wherever it is switched.
    XML_SetUserData(m_pParser, static_cast<expatpp*>(this));
    // Handlers get the parser, so they always reach the current user-data object.
    XML_UseParserAsHandlerArg(m_pParser);
    XML_SetElementHandler(m_pParser, ExpatTrampolines::Start, ExpatTrampolines::End);
    XML_SetCharacterDataHandler(m_pParser, ExpatTrampolines::Chars);
    XML_SetProcessingInstructionHandler(m_pParser, ExpatTrampolines::PI);
    // Having a default handler set this way also makes expat pass references to internal entities
    // to it instead of expanding them.
    XML_SetDefaultHandler(m_pParser, ExpatTrampolines::Default);
    XML_SetUnparsedEntityDeclHandler(m_pParser, ExpatTrampolines::Unparsed);
    XML_SetNotationDeclHandler(m_pParser, ExpatTrampolines::Notation);
    XML_SetNotStandaloneHandler(m_pParser, ExpatTrampolines::NotStandalone);
    XML_SetNamespaceDeclHandler(m_pParser, ExpatTrampolines::NsStart, ExpatTrampolines::NsEnd);
}

expatpp::~expatpp()
{
    // Only the object that created the parser frees it; sub-parsers merely share it.
    if (m_pParser && m_pRoot == this)
        XML_ParserFree(m_pParser);
    m_pParser = nullptr;
}

void expatpp::StartElement(const char*, const char**) {}
void expatpp::EndElement(const char*) {}
void expatpp::CharData(const char*, int) {}
void expatpp::ProcessingInstruction(const char*, const char*) {}
void expatpp::DefaultHandler(const char*, int) {}
// A result of 0 makes expat end the parse with an error for a document that is not standalone; a
// reader that accepts such documents must override this.
int expatpp::NotStandalone() { return 0; }
void expatpp::UnparsedEntityDecl(const char*, const char*, const char*, const char*, const char*) {}
void expatpp::NotationDecl(const char*, const char*, const char*, const char*) {}
void expatpp::StartNamespace(const char*, const char*) {}
void expatpp::EndNamespace(const char*) {}

int expatpp::GetStopReason() const
{
    return m_pRoot->m_nStopReason;
}

void expatpp::StopParse(int reason)
{
    expatpp* root = m_pRoot;
    // The first reason wins; a later failure does not overwrite it.
    if (root->m_nStopReason != STOP_NONE)
        return;
    root->m_nStopReason = reason;
    // XML_FALSE makes the stop final rather than a pause that could be resumed.
    if (root->m_pParser)
        XML_StopParser(root->m_pParser, XML_FALSE);
}

// ---- expatppNesting ----

expatppNesting::expatppNesting() : expatpp(true), m_nDepth(0), m_pParent(nullptr)
{
    // Replaces the element handlers set by the base with the pair that also tracks depth; the
    // base's other handlers stay installed.
    if (m_pParser)
        XML_SetElementHandler(m_pParser, OnStartElement, OnEndElement);
}

expatppNesting::expatppNesting(expatppNesting* parent) : expatpp(false), m_nDepth(0), m_pParent(parent)
{
    // Without a parent the object stays its own root, has no parser and receives no callbacks.
    if (!parent)
        return;
    m_pRoot = parent->m_pRoot;
    m_pParser = parent->m_pParser;
    if (m_pParser)
        XML_SetUserData(m_pParser, static_cast<expatpp*>(this));
}

expatppNesting::~expatppNesting()
{
    // The root must drop its sub-parsers here, before the base destructor frees the parser they
    // share. A sub-parser detached by ReturnToParent also lands here, but its null m_pParser makes
    // the call return at once.
    if (!m_pParent) {
        ReleaseSubParsers();
        return;
    }
    // A sub-parser deleted while it still receives the callbacks hands them back
    // first, so expat never calls into a deleted object.
    if (m_pParser && XML_GetUserData(m_pParser) == static_cast<expatpp*>(this))
        XML_SetUserData(m_pParser, static_cast<expatpp*>(m_pParent));
    m_pParser = nullptr;
}

expatppNesting* expatppNesting::ReturnToParent()
{
    expatppNesting* parent = m_pParent;
    if (m_pParser && parent)
        XML_SetUserData(m_pParser, static_cast<expatpp*>(parent));
    // Clearing both members first leaves the destructor nothing to hand back. The object must have
    // been made with new, and callers may go on only with the returned pointer.
    m_pParent = nullptr;
    m_pParser = nullptr;
    delete this;
    return parent;
}

void expatppNesting::ReleaseSubParsers()
{
    if (!m_pParser || m_pParent || m_pRoot != this)
        return;
    expatpp* cur = static_cast<expatpp*>(XML_GetUserData(m_pParser));
    // Walks from the innermost sub-parser outwards: with root, A and B nested and B current, B is
    // deleted, then A, and the loop ends at the root.
    while (cur && cur != this) {
        expatppNesting* sub = static_cast<expatppNesting*>(cur);
        if (!sub->m_pParent)
            break;
        cur = sub->ReturnToParent();
    }
    XML_SetUserData(m_pParser, static_cast<expatpp*>(this));
}

void XMLCALL expatppNesting::OnStartElement(void* parser, const char* name, const char** atts)
{
    expatpp* current = ExpatTrampolines::Current(parser);
    if (!current)
        return;
    // The downcast relies on the user data of a nesting parser always being an expatppNesting.
    expatppNesting* cur = static_cast<expatppNesting*>(current);
    expatpp* root = cur->m_pRoot;
    if (ExpatTrampolines::Stopped(root))
        return;
    expatppNesting* rootNesting = static_cast<expatppNesting*>(root);
    // The root's count covers all sub-parsers together. The 1024th open element is still accepted;
    // the 1025th stops the parse and its StartElement is not called.
    if (++rootNesting->m_nOpenElements > kMaxElementDepth) {
        cur->StopParse(STOP_TOO_DEEP);
        return;
    }
    // Raised before the handler, so the element counts for the object that installs a sub-parser
    // in it. A reader at depth 2 goes to 3 on such an element and the new sub-parser starts at 0;
    // a child takes the sub-parser to 1 and back to 0. The next end tag finds it at 0, so it is
    // removed and the reader, still at 3, gets the end.
    cur->m_nDepth++;
    try {
        cur->StartElement(name, atts);
    } catch (...) {
        rootNesting->StopParse(STOP_HANDLER_FAILED);
    }
}

void XMLCALL expatppNesting::OnEndElement(void* parser, const char* name)
{
    expatpp* current = ExpatTrampolines::Current(parser);
    if (!current)
        return;
    expatppNesting* cur = static_cast<expatppNesting*>(current);
    expatppNesting* root = static_cast<expatppNesting*>(cur->m_pRoot);
    if (ExpatTrampolines::Stopped(root))
        return;
    root->m_nOpenElements--;
    // Several levels can go at one end tag, when a sub-parser installed another before opening any
    // element of its own: both then stand at depth 0.
    try {
        // The end of the element that installed a sub-parser: the sub-parser goes
        // and the element's end is the installer's again.
        while (cur->m_nDepth == 0 && cur->m_pParent)
            cur = cur->ReturnToParent();
        cur->EndElement(name);
        // Lowered after the handler, so EndElement still sees the depth of the element being
        // closed. It must therefore leave its own object alive.
        cur->m_nDepth--;
    } catch (...) {
        root->StopParse(STOP_HANDLER_FAILED);
    }
}
