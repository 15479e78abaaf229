// Thin C++ layer over expat: the parser's callbacks become virtual operations of
// the object set as the parser's user data, and a reader can hand the elements
// inside one element to a sub-parser of its own (deleted when that element ends).
#pragma once

#include <expat.h>

class expatpp {
public:
    // true: creates an expat parser, makes this object its user data and installs
    // all ten handlers. false: no parser (sub-parsers share their parent's).
    explicit expatpp(bool createParser);
    virtual ~expatpp();

    virtual void StartElement(const char* name, const char** atts);
    virtual void EndElement(const char* name);
    // s is not zero-terminated.
    virtual void CharData(const char* s, int len);
    virtual void ProcessingInstruction(const char* target, const char* data);
    virtual void DefaultHandler(const char* s, int len);
    virtual int NotStandalone();
    virtual void UnparsedEntityDecl(const char* entityName, const char* base, const char* systemId,
                                    const char* publicId, const char* notationName);
    virtual void NotationDecl(const char* notationName, const char* base, const char* systemId,
                              const char* publicId);
    virtual void StartNamespace(const char* prefix, const char* uri);
    virtual void EndNamespace(const char* prefix);

    // Why the parse was stopped by us rather than by expat.
    enum EStop { STOP_NONE = 0, STOP_HANDLER_FAILED, STOP_TOO_DEEP };
    // The reason recorded on the object that owns the expat parser.
    int GetStopReason() const;

    // Elements open at once in one document, counted over every sub-parser; a
    // deeper document is stopped (an outside file must not grow without bound).
    static const int kMaxElementDepth = 1024;

    XML_Parser m_pParser;

protected:
    // The object that created the expat parser (itself for a top-level parser).
    expatpp* m_pRoot;
    // Stops the parse for good; the remaining callbacks are ignored.
    void StopParse(int reason);
    // Open elements of the document (kept on the root).
    int m_nOpenElements;

private:
    int m_nStopReason;

    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;

    friend struct ExpatTrampolines;
};

class expatppNesting : public expatpp {
public:
    // Top-level parser: owns the expat parser.
    expatppNesting();
    // Sub-parser: shares the parent's expat parser and takes over its callbacks
    // until the element that installed it ends.
    explicit expatppNesting(expatppNesting* parent);
    ~expatppNesting() override;

    // Hands the callbacks back to the parent, deletes this object and returns the parent.
    expatppNesting* ReturnToParent();
    // Deletes every sub-parser still installed under this top-level parser
    // (after a parse that stopped half-way); the callbacks come back to it.
    void ReleaseSubParsers();

    static void XMLCALL OnStartElement(void* parser, const char* name, const char** atts);
    static void XMLCALL OnEndElement(void* parser, const char* name);

    int m_nDepth;
    expatppNesting* m_pParent;
};
