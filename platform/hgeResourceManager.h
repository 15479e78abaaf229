// Resource script: our own text format of blocks
//
//   ; comment
//   Include other.res
//   Texture name { filename=data\Art\a.png  resgroup=1 }
//   Sprite name { texture=name  rect=x,y,w,h  hotspot=x,y  blendmode=COLORMUL,ALPHABLEND  color=FFFFFFFF  flip=0,0  resgroup=1 }
//   Animation name { texture=name  rect=x,y,w,h  frames=8  fps=10  mode=FORWARD,LOOP  hotspot=x,y  blendmode=...  resgroup=1 }
//   Font name { filename=data\Font\main.fnt  color=FFFFFFFF  tracking=0  spacing=1  scale=1  resgroup=1 }
//   Particle name { filename=data\Particle\x.psi  sprite=name  fps=50  resgroup=1 }
//   StringTable name { filename=data\Text\x.txt  resgroup=1 }
//
// Keys and type words are case-insensitive; the block name is the lookup name
// (exact, case-sensitive; a name given twice for one type keeps the first block).
// Values hold no blanks unless quoted ("a b"); a comma list may have blanks after
// its commas. Include paths are game paths like every filename; an include that
// is missing, nests deeper than 16 or comes back to a script being read is logged
// and skipped. Sprite rect defaults to the whole texture; no texture key = an
// untextured quad. Particle sprite= names a Sprite (or Animation) block.
// blendmode words: COLORMUL COLORADD ALPHABLEND ALPHAADD ZWRITE NOZWRITE (joined with ',').
// Animation mode words: FORWARD REVERSE PINGPONG NOPINGPONG LOOP NOLOOP.
// Unknown block types are skipped with a log line. Resources load on first use
// or when their group is precached; the manager owns everything it returns.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/HGE.h"

class hgeSprite;
class hgeAnimation;
class hgeFont;
class hgeParticleSystem;
class hgeStringTable;

class hgeResourceManager {
public:
    explicit hgeResourceManager(const char* scriptname = 0);
    ~hgeResourceManager();

    void ChangeScript(const char* scriptname = 0);
    // Loads every resource of the group; true when nothing failed (and the group exists).
    bool Precache(int groupid = 0);
    // Frees the loaded resources of the group (0 = all); they reload on next use.
    void Purge(int groupid = 0);

    HTEXTURE GetTexture(const char* name, int resgroup = 0);
    hgeSprite* GetSprite(const char* name);
    hgeAnimation* GetAnimation(const char* name);
    hgeFont* GetFont(const char* name);
    hgeParticleSystem* GetParticleSystem(const char* name);
    hgeStringTable* GetStringTable(const char* name, int resgroup = 0);

    struct Resource;  // one script block, defined in the source

private:
    hgeResourceManager(const hgeResourceManager&) = delete;
    hgeResourceManager& operator=(const hgeResourceManager&) = delete;

    void Parse(const char* scriptname, int depth);
    Resource* Find(int type, const char* name);
    // Loads a resource if it is not loaded yet; false when it can't be loaded.
    bool Load(Resource* res);
    bool Fail(Resource* res, const char* why);  // logs why it can't be loaded, marks it failed
    void Unload(Resource* res);
    // A loaded sprite or animation whose texture was purged gets it back.
    void RefreshTexture(Resource* res);
    // The resource of a lookup: known, or logged once as unknown.
    Resource* Lookup(int type, const char* name);

    HGE* m_pHGE;
    std::vector<std::unique_ptr<Resource>> m_Resources;
    std::map<std::pair<int, std::string>, Resource*> m_ByName;
    std::vector<std::string> m_IncludeStack;  // mapped paths of the scripts being read
    std::map<std::pair<int, std::string>, bool> m_Reported;  // unknown names already logged
};
