// The level lint: what a level file must hold for the game to build a fair
// board from it, checked with expat alone so that every problem has a line.
#include <expat.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include "platform/GamePath.h"
#include "LevelCheck.h"

namespace levelcheck {

namespace {

// An element as the lint keeps it: name, attribute values in order, text with
// the line where the element starts, and its children.
struct SNode {
    // Copied from expat's buffer, so the tree stays usable after the parser is freed.
    std::string name;
    // Only the values are kept, not the attribute names. Match3 and Bricks therefore read the
    // field's x, y, columns and rows by position, and swapping two attributes in a file changes
    // their meaning.
    std::vector<std::string> atts;
    // Character data directly inside this element, untrimmed and with its line breaks, because
    // GridRows counts those breaks to find the line of a row.
    std::string text;
    int line = 0;
    // The parent owns its children, so dropping the root frees the whole tree. Each node has its
    // own heap block and keeps its address when this vector grows, which the raw pointers in
    // SReader and Match3 rely on.
    std::vector<std::unique_ptr<SNode> > children;
    // Not owning; null for the root, which is how OnEnd leaves the tree when the root closes.
    SNode* parent = nullptr;
};

// The state the three expat callbacks share through the user data pointer. OnStart hangs a new
// node under the innermost open element and steps into it, OnText fills that element, and OnEnd
// steps back out.
struct SReader {
    // LintLevelText creates and frees it; the callbacks use it to ask for the line number and to
    // stop the parse.
    XML_Parser parser;
    std::unique_ptr<SNode> root;
    // The innermost open element, null before the root opens and after it closes.
    SNode* current = nullptr;
    // Number of open elements, held against the limit of 64 in OnStart.
    int depth = 0;
};

void XMLCALL OnStart(void* data, const char* name, const char** atts) {
    SReader* r = static_cast<SReader*>(data);
    // Bounds the height of the tree, which is destroyed recursively through the owning pointers.
    // The 65th nested element aborts the parse; XML_FALSE makes the stop final, so XML_Parse
    // returns an error that LintLevelText turns into a problem.
    if (++r->depth > 64) {
        XML_StopParser(r->parser, XML_FALSE);
        return;
    }
    std::unique_ptr<SNode> node(new SNode);
    node->name = name;
    // Inside a handler expat gives the position where the current event begins, so a start tag
    // spread over several lines is reported at its first one.
    node->line = int(XML_GetCurrentLineNumber(r->parser));
    // expat passes names and values alternately, ended by a null pointer: atts[i] is a name and
    // atts[i + 1] its value, hence the step of two.
    for (int i = 0; atts && atts[i]; i += 2) node->atts.push_back(atts[i + 1] ? atts[i + 1] : "");
    // Taken before the move below, which leaves `node` empty.
    SNode* raw = node.get();
    if (!r->current) {
        r->root = std::move(node);
    } else {
        raw->parent = r->current;
        r->current->children.push_back(std::move(node));
    }
    r->current = raw;
}

void XMLCALL OnEnd(void* data, const char*) {
    SReader* r = static_cast<SReader*>(data);
    --r->depth;
    // The closed node stays in the tree; only the position moves up.
    if (r->current) r->current = r->current->parent;
}

void XMLCALL OnText(void* data, const char* s, int len) {
    SReader* r = static_cast<SReader*>(data);
    // expat may deliver one text in several pieces and without a terminating zero, so each piece
    // is appended by its length. The size is tested before the append, so the last piece accepted
    // may carry the text past 65536 bytes.
    if (r->current && r->current->text.size() < 65536) r->current->text.append(s, size_t(len));
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    // Without this a text of blanks alone would reach substr with npos as its start, which throws.
    if (a == std::string::npos) return std::string();
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Accepts a text only if the whole of it, blanks at the ends aside, is a number. On failure `out`
// keeps its value, so callers go on with the zero they set beforehand.
bool ParseFloat(const std::string& text, float* out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(t.c_str(), &end);
    // strtof stops at the first character it cannot use: for "30s" it reads 30 and leaves `end` on
    // the 's', so the text is refused.
    if (!end || *end) return false;
    *out = v;
    return true;
}

// The comparison is exact, with case and zero padding: "jewel_07" and "fish_10" are names, while
// "jewel_7", "jewel_08" and "Life" are not.
bool IsBonusName(const std::string& name) {
    if (name == "artefact" || name == "life" || name == "puzzle") return true;
    char buf[16];
    for (int i = 1; i <= 7; ++i) {
        std::snprintf(buf, sizeof buf, "jewel_%02d", i);
        if (name == buf) return true;
    }
    for (int i = 1; i <= 10; ++i) {
        std::snprintf(buf, sizeof buf, "fish_%02d", i);
        if (name == buf) return true;
    }
    return false;
}

// The checks themselves, one method per root element. Each walks the root's children in document
// order and goes on after a problem where it can, so one run lists many. LintLevelText picks the
// method; the small helpers on top serve several of them.
class CLint {
public:
    CLint(const std::string& file, std::vector<SProblem>& problems) : m_File(file), m_Problems(problems) {}

    void Problem(int line, const std::string& text) { m_Problems.push_back({m_File, line, text}); }

    // A <time> element: the level's limit in seconds, which must lie above 0.
    void ReadTime(const SNode& c, SLevelInfo& info, bool& sawTime) {
        // Set before the number is checked, so a malformed <time> gives one problem and not a
        // second one about a missing <time>.
        sawTime = true;
        float t = 0.0f;
        // Written as !(t > 0) so that a NaN, which strtof can return for the text "nan", is
        // refused as well; t <= 0 would let it through.
        if (!ParseFloat(c.text, &t) || !(t > 0.0f))
            Problem(c.line, "<time> must be a number of seconds above 0, not \"" + Trim(c.text) + "\"");
        else
            info.timeLimit = t;
    }

    // A <char> element's letter (0 when empty); "what" names its owner, as in "a unit".
    char ReadCode(int line, const std::string& t, const char* what) {
        // The size counts bytes, and expat hands over UTF-8, so a single letter outside ASCII is
        // reported too. With a longer text the first byte still serves as the code and the later
        // checks can go on.
        if (t.size() != 1) Problem(line, std::string("<char> of ") + what + " must be one character");
        return t.empty() ? 0 : t[0];
    }

    // The grid rows of an `active` or `path` element: one row per line, flush left.
    std::vector<std::string> GridRows(const SNode& node, int cols, int rows, std::vector<int>& lines) {
        // Returns exactly `rows` strings of exactly `cols` characters whatever the file holds,
        // which is what lets Match3 index grid[r][c] without further checks. `lines` gets the file
        // line of each row, in the same order.
        std::vector<std::string> out;
        lines.clear();
        int line = node.line;
        std::stringstream ss(node.text);
        std::string row;
        while (std::getline(ss, row)) {
            if (!row.empty() && row.back() == '\r') row.pop_back();
            // Blank lines make no row, but `line` below still counts them, so the lines reported
            // for later rows stay right.
            if (!Trim(row).empty()) {
                // Looks at the raw row, since the trimmed copy made next has lost its leading
                // blanks.
                if (row[0] == ' ' || row[0] == '\t')
                    Problem(line, "<" + node.name + "> row is not flush left (a TAB drops the row, spaces become cells)");
                std::string cut = Trim(row);
                if (int(cut.size()) != cols)
                    Problem(line, "<" + node.name + "> row \"" + cut + "\" has " + std::to_string(cut.size()) +
                                      " characters, the field has " + std::to_string(cols) + " columns");
                out.push_back(cut);
                lines.push_back(line);
            }
            ++line;
        }
        if (int(out.size()) != rows)
            Problem(node.line, "<" + node.name + "> has " + std::to_string(out.size()) + " rows, the field has " +
                                   std::to_string(rows));
        // Surplus rows are dropped and missing ones come in as empty strings, which the loop below
        // fills with '-'.
        out.resize(size_t(rows));
        // A row that is missing from the file has no line of its own and reports at the element's
        // line.
        lines.resize(size_t(rows), node.line);
        // With seven columns "00K0" becomes "00K0---": the missing positions count as no cell, and
        // anything past the seventh character is cut.
        for (std::string& r : out) r.resize(size_t(cols), '-');
        return out;
    }

    // Works in stages, each needing the one before: collect the declarations, compare them with
    // each other, read the grid, follow the crab's path, then count the lines that can clear
    // cells. It returns as soon as a stage lacks what the next would read.
    void Match3(const SNode& root, SLevelInfo& info) {
        // Only the value of the first attribute decides; with anything else, or no attribute, the
        // level is a click board.
        const bool swap = !root.atts.empty() && root.atts[0] == "replace";
        info.kind = swap ? "swap" : "click";

        std::map<char, int> unitLine;            // unit code -> line
        std::set<char> unitsBeforeField;         // the board grid can chain only these
        // The pointers lead into the tree under `root`, which outlives this call. lockOf uses them
        // to get from a grid letter to the stone's key.
        std::map<char, const SNode*> stoneKinds;  // stone code -> element
        // Lock letters with their lines, judged only after the loop, because the unit a stone
        // names may be declared further down.
        std::vector<std::pair<char, int> > lockKeys;
        const SNode* field = nullptr;
        bool sawTime = false;
        std::vector<std::string> help;

        for (const auto& childPtr : root.children) {
            const SNode& c = *childPtr;
            if (c.name == "bg") {
                if (Trim(c.text).empty()) Problem(c.line, "<bg> names no background sprite");
            } else if (c.name == "time") {
                ReadTime(c, info, sawTime);
            } else if (c.name == "aimcont") {
                std::string name = Trim(c.text);
                if (!IsBonusName(name)) Problem(c.line, "<aimcont> \"" + name + "\" is not a bonus name");
            } else if (c.name == "unit") {
                char code = 0;
                bool texture = false;
                for (const auto& f : c.children) {
                    std::string t = Trim(f->text);
                    if (f->name == "char") {
                        code = ReadCode(f->line, t, "a unit");
                    } else if (f->name == "texture") {
                        texture = !t.empty();
                    } else if (f->name == "rate") {
                        float rate = 0.0f;
                        if (!ParseFloat(t, &rate) || rate < 0.0f)
                            Problem(f->line, "<rate> must be a number not below 0");
                    } else if (f->name == "magic") {
                        float m = 0.0f;
                        // The cast drops a fraction, so 2.5 turns into 2 and no longer equals
                        // itself, while 3 passes.
                        if (!ParseFloat(t, &m) || m < 0.0f || m > 8.0f || float(int(m)) != m)
                            Problem(f->line, "<magic> must be a whole number 0..8");
                    }
                }
                // An empty <char> also leaves the code at 0 and ends up here.
                if (!code) Problem(c.line, "<unit> without <char>");
                if (!texture) Problem(c.line, "<unit> without <texture>");
                // Must come before the emplace, or every unit would find itself and be reported as
                // a duplicate. The emplace keeps the first declaration.
                if (code && unitLine.count(code)) Problem(c.line, std::string("unit '") + code + "' is declared twice");
                if (code) unitLine.emplace(code, c.line);
                // `field` is still null until <field> has been met, so this set holds just the
                // letters declared ahead of it.
                if (code && !field) unitsBeforeField.insert(code);
            } else if (c.name == "stone") {
                if (field) Problem(c.line, "<stone> after <field>: the board grid cannot use it");
                char code = 0;
                bool texture = false;
                for (const auto& f : c.children) {
                    std::string t = Trim(f->text);
                    if (f->name == "char") {
                        code = ReadCode(f->line, t, "a stone");
                    } else if (f->name == "texture") {
                        texture = !t.empty();
                    } else if (f->name == "key" || f->name == "dkey") {
                        // Both kinds of key are treated alike here: each must be a single letter,
                        // and it must belong to a unit.
                        if (t.size() != 1)
                            Problem(f->line, "<" + f->name + "> must name one unit letter");
                        else
                            lockKeys.push_back({t[0], f->line});
                    } else if (f->name == "content") {
                        if (!IsBonusName(t)) Problem(f->line, "<content> \"" + t + "\" is not a bonus name");
                    }
                }
                if (!code) Problem(c.line, "<stone> without <char>");
                if (!texture) Problem(c.line, "<stone> without <texture>");
                // The grid scan below gives these four a meaning of their own: '-' is no cell, '0'
                // a cell without a stone, 'K' the crab and 'T' the chest. A stone with such a
                // letter would not be looked up there as a stone.
                if (code == '-' || code == '0' || code == 'K' || code == 'T')
                    Problem(c.line, std::string("stone letter '") + code + "' is taken by the board grid");
                if (code && stoneKinds.count(code)) Problem(c.line, std::string("stone '") + code + "' is declared twice");
                if (code) stoneKinds.emplace(code, &c);
            } else if (c.name == "field") {
                if (field) Problem(c.line, "a second <field>");
                // With several fields the last one is the one examined below.
                field = &c;
            } else if (c.name == "help") {
                for (const auto& h : c.children) help.push_back(Trim(h->text));
            }
        }

        if (!sawTime) Problem(root.line, "no <time>: the level is lost on its first playing frame");
        if (unitLine.size() < 3) Problem(root.line, "fewer than three unit kinds: no line can be made");
        // Two lookups tell two cases apart: a letter no unit has, and a letter whose unit exists
        // but comes after the field.
        for (const auto& k : lockKeys)
            if (!unitLine.count(k.first))
                Problem(k.second, std::string("lock key '") + k.first + "' names no unit: the stone has no chained tile");
            else if (!unitsBeforeField.count(k.first))
                Problem(k.second, std::string("lock key '") + k.first +
                                      "' names a unit declared after <field>: the board is built without the chained tile");
        static const std::set<std::string> swapHelp = {"start_replace", "stone_destroy", "exchange_object",
                                                       "time_replace", "stone_after_key"};
        static const std::set<std::string> clickHelp = {"stone_destroy", "click_object", "time_click"};
        for (const std::string& h : help)
            if (!(swap ? swapHelp : clickHelp).count(h))
                Problem(root.line, "help name \"" + h + "\" is not one this board shows");

        if (!field) {
            Problem(root.line, "no <field>");
            return;
        }
        // In order x, y, columns, rows. An attribute that is missing or no number stays 0, and a 0
        // for columns or rows ends the check below. With x 265 and 11 columns the cells span 265 -
        // 25 = 240 to 265 + 500 + 25 = 790, ten too far to the right; ten columns end at 740 and
        // fit.
        float v[4] = {0, 0, 0, 0};
        if (field->atts.size() < 4) Problem(field->line, "<field> needs four attributes: x, y, columns, rows");
        for (size_t i = 0; i < 4 && i < field->atts.size(); ++i)
            if (!ParseFloat(field->atts[i], &v[i])) Problem(field->line, "<field> attribute \"" + field->atts[i] + "\" is not a number");
        // The cast cuts off a fraction, so 7.9 columns count as 7.
        const int cols = int(v[2]), rows = int(v[3]);
        info.cols = cols;
        info.rows = rows;
        // Returning here also keeps negative counts away from GridRows, where the conversion to
        // size_t would make them huge.
        if (cols < 1 || rows < 1) {
            Problem(field->line, "<field> has no cells (columns and rows must be at least 1)");
            return;
        }
        if (cols * rows > 511) Problem(field->line, "the grid has more than 511 positions: its text does not fit the reader");
        // Cells are centred at (x + 50c, y + 50r) on the game screen; the open area beside the panel.
        if (v[0] - 25.0f < 240.0f || v[0] + 50.0f * float(cols - 1) + 25.0f > 780.0f || v[1] - 25.0f < 0.0f ||
            v[1] + 50.0f * float(rows - 1) + 25.0f > 525.0f)
            Problem(field->line, "the board leaves the open area beside the panel (x 240..780, y 0..525)");

        const SNode* active = nullptr;
        const SNode* path = nullptr;
        for (const auto& f : field->children) {
            if (f->name == "active") active = f.get();
            if (f->name == "path") {
                path = f.get();
                // Depends on document order: `active` is set only if that element has already been
                // passed in this loop.
                if (!active) Problem(f->line, "<path> before <active>");
            }
        }
        if (!active) {
            Problem(field->line, "<field> without <active>");
            return;
        }
        std::vector<int> rowLine, pathLine;
        std::vector<std::string> grid = GridRows(*active, cols, rows, rowLine);
        // The positions below hold the last 'K' and 'T' found. They are used only past the test
        // that there is exactly one of each.
        int crabs = 0, chests = 0, cellCount = 0;
        int crabCol = -1, crabRow = -1, chestCol = -1, chestRow = -1;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                char ch = grid[r][c];
                // Covers both the file's own gaps and the padding added by GridRows.
                if (ch == '-') continue;
                ++cellCount;
                if (ch == 'K') {
                    ++crabs;
                    crabCol = c, crabRow = r;
                } else if (ch == 'T') {
                    ++chests;
                    chestCol = c, chestRow = r;
                } else if (ch != '0' && !stoneKinds.count(ch)) {
                    Problem(rowLine[r], std::string("grid letter '") + ch + "' is no declared stone");
                }
            }
        if (cellCount == 0) Problem(active->line, "the board has no cells");

        // Chained tiles that already stand in a line of three.
        auto lockOf = [&](int c, int r) -> char {
            // Positions outside the grid answer 0, so the scan below may look two cells past the
            // right or bottom edge.
            if (c < 0 || r < 0 || c >= cols || r >= rows) return 0;
            auto it = stoneKinds.find(grid[r][c]);
            if (it == stoneKinds.end()) return 0;
            // The first non-empty key of either sort gives the letter; a stone without one answers
            // 0 and takes part in no line.
            for (const auto& f : it->second->children)
                if ((f->name == "key" || f->name == "dkey") && !Trim(f->text).empty()) return Trim(f->text)[0];
            return 0;
        };
        // Looks only to the right and down, which finds each line from its left or top end. Four
        // equal locks in a row are reported twice, from the first and the second cell, because
        // each begins a line of three.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                char k = lockOf(c, r);
                if (!k) continue;
                if ((lockOf(c + 1, r) == k && lockOf(c + 2, r) == k) || (lockOf(c, r + 1) == k && lockOf(c, r + 2) == k))
                    Problem(rowLine[r], "three chained tiles of one unit stand in a line from the start");
            }

        // What follows concerns the crab, its path and the chest, which only the swap board has.
        if (!swap) return;
        if (crabs != 1) Problem(active->line, "a swap board needs exactly one crab 'K', it has " + std::to_string(crabs));
        if (chests != 1) Problem(active->line, "a swap board needs exactly one chest 'T', it has " + std::to_string(chests));
        if (!path) {
            Problem(field->line, "a swap board needs a <path> for its crab");
            return;
        }
        std::vector<std::string> letters = GridRows(*path, cols, rows, pathLine);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                char ch = letters[r][c];
                if (ch == '-') continue;
                if (ch != 'L' && ch != 'R' && ch != 'U' && ch != 'D')
                    Problem(pathLine[r], std::string("path letter '") + ch + "' is not L, R, U or D");
                else if (grid[r][c] == '-')
                    Problem(pathLine[r], "path letter on a position without a cell");
            }
        // The walk needs one definite start and one definite goal; the wrong counts have been
        // reported above.
        if (crabs != 1 || chests != 1) return;

        // The crab's walk: from its cell along the letters to the cell that points at the chest.
        std::set<std::pair<int, int> > walked;
        // Pairs in the sets below are (column, row), while the grids are indexed [row][column].
        int c = crabCol, r = crabRow;
        bool reached = false;
        for (;;) {
            // insert tells through `second` whether the cell is new. A cell met again means a loop
            // in the letters, and the test also ends the walk after at most as many steps as there
            // are cells. A letter other than L, R, U or D moves nowhere, so it too ends here as a
            // circle.
            if (!walked.insert({c, r}).second) {
                Problem(pathLine[r], "the crab's path runs in a circle");
                break;
            }
            char ch = letters[r][c];
            if (ch == '-') {
                Problem(pathLine[r], "the crab's path ends before the chest (a cell without a letter)");
                break;
            }
            // The comparisons count as 0 or 1: from (3, 2) an 'R' leads to (4, 2) and a 'U' to (3,
            // 1), since rows grow downwards.
            int nc = c + (ch == 'R') - (ch == 'L');
            int nr = r + (ch == 'D') - (ch == 'U');
            // Tested before the letter of the next cell is read, so the chest's own cell needs no
            // letter and does not enter `walked`.
            if (nc == chestCol && nr == chestRow) {
                reached = true;
                break;
            }
            // A gap inside the grid ends the walk just as the outer edge does. The bounds are
            // tested first, so the grid is not read outside its range.
            if (nc < 0 || nr < 0 || nc >= cols || nr >= rows || grid[nr][nc] == '-') {
                Problem(pathLine[r], "the crab's path leads off the board");
                break;
            }
            c = nc, r = nr;
        }
        // The checks below repeat the walk and rely on it ending at the chest.
        if (!reached) return;
        // Letters on gaps were reported earlier and are left out here. A letter on the chest's
        // cell does count as off the walk.
        for (int rr = 0; rr < rows; ++rr)
            for (int cc = 0; cc < cols; ++cc)
                if (letters[rr][cc] != '-' && !walked.count({cc, rr}) && grid[rr][cc] != '-')
                    Problem(pathLine[rr], "a path letter off the crab's walk");

        // Lines of three that can clear a cell: runs of three cells in its row or
        // column that hold none of the given cells (the chest, the waiting crab).
        auto lines = [&](int col, int row, std::set<std::pair<int, int> > blocked) {
            // True for a cell on the board that is not blocked; positions outside the grid are
            // simply closed, so the windows below need no clipping.
            auto open = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < cols && y < rows && grid[y][x] != '-' && !blocked.count({x, y});
            };
            int n = 0;
            // Slides a window of three over the cell, once along its row and once along its
            // column, for at most six lines. For a cell in column 5 the row windows are columns
            // 3..5, 4..6 and 5..7.
            for (int s = -2; s <= 0; ++s) {
                if (open(col + s, row) && open(col + s + 1, row) && open(col + s + 2, row)) ++n;
                if (open(col, row + s) && open(col, row + s + 1) && open(col, row + s + 2)) ++n;
            }
            return n;
        };
        // Every cell the crab enters must be cleared by a line while the crab waits
        // in the cell before it; a fair path leaves at least two ways to do it.
        std::vector<std::pair<int, int> > steps;
        c = crabCol, r = crabRow;
        // Repeats the walk to get the cells in order, which the sorted set `walked` does not keep.
        // The first entry is the crab's own cell and the last one the cell that points at the
        // chest.
        for (size_t i = 0; i <= walked.size(); ++i) {
            steps.push_back({c, r});
            char ch = letters[r][c];
            int nc = c + (ch == 'R') - (ch == 'L'), nr = r + (ch == 'D') - (ch == 'U');
            if (nc == chestCol && nr == chestRow) break;
            c = nc, r = nr;
        }
        const std::pair<int, int> chestCell(chestCol, chestRow);
        // Begins at 1 because the crab already stands on the first cell.
        for (size_t i = 1; i < steps.size(); ++i) {
            // Take a crab at (2, 0) about to enter (3, 0) on a full board with the chest far away.
            // Of the row windows 1..3, 2..4 and 3..5 only the last misses the crab, and the column
            // gives rows 0..2, so n is 2 and the cell is fair.
            int n = lines(steps[i].first, steps[i].second, {chestCell, steps[i - 1]});
            const std::string at = "(" + std::to_string(steps[i].first) + ", " + std::to_string(steps[i].second) + ")";
            if (n == 0)
                Problem(pathLine[steps[i].second], "no line can ever clear the path cell " + at + ": the crab cannot pass");
            else if (n == 1)
                Problem(pathLine[steps[i].second], "only one line can clear the path cell " + at + " for the crab (a fair path leaves two)");
        }
        std::set<std::pair<int, int> > onPath(steps.begin(), steps.end());
        for (int rr = 0; rr < rows; ++rr)
            for (int cc = 0; cc < cols; ++cc) {
                char ch = grid[rr][cc];
                // Leaves only letters of stones away from the path; stones on the path were judged
                // above, under the stricter rule.
                if (ch == '-' || ch == '0' || ch == 'K' || ch == 'T' || onPath.count({cc, rr})) continue;
                // Counted with the crab on its last cell before the chest, so a stone beside that
                // cell loses the windows that run through it.
                if (lines(cc, rr, {chestCell, steps.back()}) == 0)
                    Problem(rowLine[rr], "no line can ever reach the stone at (" + std::to_string(cc) + ", " +
                                             std::to_string(rr) + ")");
            }
    }

    // A bricks level: its units before the field, every brick naming a unit,
    // an even number of each unit's bricks (a lone one can never be paired),
    // and every brick inside the open area beside the panel.
    // A hidden-object level: one of the five landscapes, its units (with a
    // name and a picture) before the field, objects that name those units and
    // have a size, lie on the screen and keep clear of the list; lines of the
    // list after the field, each naming objects read so far.
    void Hidden(const SNode& root, SLevelInfo& info) {
        // Compared with the trimmed <bg> text, exactly and with case.
        static const std::set<std::string> sites = {"LSNeptune", "LSShip", "LSPergola", "LSColumns", "LSCastle"};
        // Unit letter to unit name. Objects refer to a unit by its letter and the list by its
        // name, so this map joins the two.
        std::map<char, std::string> unitName;
        std::map<std::string, int> objects;  // per name, in the field
        // An object's line, centre and half extents, kept until the end because the height of the
        // list is known only when all <target> elements have been counted.
        struct SPlaced {
            int line;
            float x, y, hw, hh;
        };
        std::vector<SPlaced> placed;
        const SNode* field = nullptr;
        bool sawTime = false, sawBg = false;
        int lines = 0;
        for (const auto& childPtr : root.children) {
            const SNode& c = *childPtr;
            if (c.name == "bg") {
                // Only the first <bg> is compared with the known sites; a later one gets this
                // problem alone.
                if (sawBg) {
                    Problem(c.line, "a second <bg>: only the first names the landscape");
                } else {
                    if (!sites.count(Trim(c.text)))
                        Problem(c.line, "<bg> \"" + Trim(c.text) + "\" is none of the five landscapes: the first site is shown");
                    if (field) Problem(c.line, "<bg> after <field>: the objects have no landscape to lie on");
                }
                sawBg = true;
            } else if (c.name == "time") {
                ReadTime(c, info, sawTime);
            } else if (c.name == "unit") {
                if (field) Problem(c.line, "<unit> after <field>: the objects before it cannot take its name and picture");
                char code = 0;
                std::string name;
                bool texture = false;
                for (const auto& f : c.children) {
                    std::string t = Trim(f->text);
                    if (f->name == "char") {
                        code = ReadCode(f->line, t, "a unit");
                    } else if (f->name == "name") {
                        name = t;
                    } else if (f->name == "texture") {
                        texture = !t.empty();
                    }
                    // The limit is in bytes and applies to each of the three texts separately.
                    if ((f->name == "name" || f->name == "texture" || f->name == "type") && t.size() > 127)
                        Problem(f->line, "<" + f->name + "> is longer than 127 characters");
                }
                if (!code) Problem(c.line, "<unit> without <char>");
                if (name.empty()) Problem(c.line, "<unit> without <name>: no line of the list can want it");
                if (!texture) Problem(c.line, "<unit> without <texture>");
                if (code && unitName.count(code)) Problem(c.line, std::string("unit '") + code + "' is declared twice: objects take the first");
                // A second unit with the same letter changes nothing, so objects are counted under
                // the first one's name.
                if (code) unitName.emplace(code, name);
            } else if (c.name == "field") {
                if (field) Problem(c.line, "a second <field>");
                if (!sawBg) Problem(c.line, "<field> before <bg>: the objects have no landscape to lie on");
                // The objects are read at once, while the loop stands on the field. The units and
                // the <bg> known at this moment are therefore exactly those declared before it,
                // and no separate record of the order is needed.
                field = &c;
                for (const auto& op : c.children) {
                    const SNode& o = *op;
                    if (o.name != "object") continue;
                    char code = 0;
                    // The index of a name here is also its index in `v` and `have`. <posz> is read
                    // and must be a number, but it may be left out.
                    static const char* const keys[5] = {"posx", "posy", "posz", "scx", "scy"};
                    float v[5] = {0, 0, 0, 0, 0};
                    bool have[5] = {false, false, false, false, false};
                    for (const auto& f : o.children) {
                        std::string t = Trim(f->text);
                        if (f->name == "char") {
                            code = ReadCode(f->line, t, "an object");
                        }
                        for (int i = 0; i < 5; ++i)
                            if (f->name == keys[i]) {
                                have[i] = true;
                                if (!ParseFloat(t, &v[i])) Problem(f->line, "<" + f->name + "> is not a number");
                            }
                    }
                    if (!code) {
                        Problem(o.line, "<object> without <char>");
                    } else if (!unitName.count(code)) {
                        Problem(o.line, std::string("object '") + code + "' names no unit declared before <field>: it is left out");
                    } else {
                        // The letter is known to exist at this point, so the inner lookup adds no
                        // entry. Two units that share a name add to the same count.
                        ++objects[unitName[code]];
                    }
                    if (!have[0] || !have[1]) Problem(o.line, "<object> without <posx> or <posy>");
                    if (!have[3] || !have[4] || v[3] == 0.0f || v[4] == 0.0f)
                        Problem(o.line, "<object> without a size (<scx> and <scy> not 0): it is invisible and cannot be clicked");
                    // An unscaled object counts as 30 by 30 pixels, and fabs lets a negative scale
                    // cover the same area. With <posx> 400 and <scx> 2 the half width is 30 and
                    // the object spans 370 to 430.
                    const float hw = 15.0f * std::fabs(v[3]), hh = 15.0f * std::fabs(v[4]);
                    if (v[0] - hw < 0.0f || v[0] + hw > 800.0f || v[1] - hh < 0.0f || v[1] + hh > 600.0f)
                        Problem(o.line, "the object lies off the screen (0..800, 0..600)");
                    placed.push_back({o.line, v[0], v[1], hw, hh});
                    // Three strips across the top 60 pixels: x below 140, 240 to 340 and 400 to
                    // 600. An object at (300, 50) with both scales 1 has its top at 35 and spans
                    // 285 to 315, so it lies in the middle strip.
                    if (v[1] - hh < 60.0f && (v[0] - hw < 140.0f || (v[0] + hw > 240.0f && v[0] - hw < 340.0f) ||
                                              (v[0] + hw > 400.0f && v[0] - hw < 600.0f)))
                        Problem(o.line, "the object lies under the MENU button, the lives or the clock at the top");
                }
            } else if (c.name == "target") {
                const std::string name = Trim(c.text);
                if (!field) {
                    Problem(c.line, "<target> before <field>: it counts no object and is dropped");
                } else if (!objects.count(name)) {
                    Problem(c.line, "<target> \"" + name + "\" names no object of the field: it is dropped");
                } else {
                    // Only lines that match an object count, since dropped ones take no room in
                    // the list and cannot hold off the win.
                    ++lines;
                }
            } else if (c.name == "help") {
                for (const auto& h : c.children)
                    if (Trim(h->text) != "start_hidden")
                        Problem(h->line, "help name \"" + Trim(h->text) + "\" is not one this field shows");
            }
        }
        if (!sawBg) Problem(root.line, "no <bg>: the level has no landscape");
        if (!sawTime) Problem(root.line, "no <time>: the level is lost on its first playing frame");
        if (!field) Problem(root.line, "no <field>");
        if (lines == 0) Problem(root.line, "the list has no line: the level is won at once");
        // The list's lines end at x 760, right-aligned, 30 px apart from y 20.
        const float listBottom = 20.0f + 30.0f * float(lines) + 15.0f;
        // Four lines give a bottom edge of 20 + 120 + 15 = 155. An object is reported when its
        // right edge passes x 540 and its top lies above that height.
        for (const SPlaced& p : placed)
            if (p.x + p.hw > 540.0f && p.y - p.hh < listBottom)
                Problem(p.line, "the object lies under the list at the top right");
    }

    // One pass in document order, like Hidden: bricks are judged when the field is met, against
    // the units seen so far, and only the parity of each letter waits for the end.
    void Bricks(const SNode& root, SLevelInfo& info) {
        std::map<char, int> unitLine;
        std::map<char, int> pairable;  // bricks without a collectible, per unit letter
        const SNode* field = nullptr;
        bool sawTime = false;
        int bricks = 0;
        for (const auto& childPtr : root.children) {
            const SNode& c = *childPtr;
            if (c.name == "bg") {
                if (Trim(c.text).empty()) Problem(c.line, "<bg> names no background sprite");
            } else if (c.name == "time") {
                ReadTime(c, info, sawTime);
            } else if (c.name == "unit") {
                if (field) Problem(c.line, "<unit> after <field>: the bricks before it cannot take its picture");
                char code = 0;
                bool texture = false;
                for (const auto& f : c.children) {
                    std::string t = Trim(f->text);
                    if (f->name == "char") {
                        code = ReadCode(f->line, t, "a unit");
                    } else if (f->name == "texture") {
                        texture = !t.empty();
                        if (t.size() > 127) Problem(f->line, "<texture> is longer than 127 characters");
                    } else if (f->name == "type" && t.size() > 127) {
                        Problem(f->line, "<type> is longer than 127 characters");
                    }
                }
                if (!code) Problem(c.line, "<unit> without <char>");
                if (!texture) Problem(c.line, "<unit> without <texture>");
                if (code && unitLine.count(code)) Problem(c.line, std::string("unit '") + code + "' is declared twice: bricks take the first");
                if (code) unitLine.emplace(code, c.line);
            } else if (c.name == "field") {
                if (field) Problem(c.line, "a second <field>");
                field = &c;
                // The field's origin, added to every brick's own position below. A value that
                // cannot be read stays 0.
                float xy[2] = {0, 0};
                if (c.atts.size() < 2) Problem(c.line, "<field> needs two attributes: x and y");
                for (size_t i = 0; i < 2 && i < c.atts.size(); ++i)
                    if (!ParseFloat(c.atts[i], &xy[i])) Problem(c.line, "<field> attribute \"" + c.atts[i] + "\" is not a number");
                for (const auto& bp : c.children) {
                    const SNode& b = *bp;
                    if (b.name != "brick") continue;
                    ++bricks;
                    char code = 0;
                    bool content = false;
                    float pos[3] = {0, 0, 0};
                    bool have[3] = {false, false, false};
                    for (const auto& f : b.children) {
                        std::string t = Trim(f->text);
                        if (f->name == "char") {
                            code = ReadCode(f->line, t, "a brick");
                        } else if (f->name == "content") {
                            // Set even when the name is wrong, so such a brick still stays out of
                            // the pair count.
                            content = true;
                            if (!IsBonusName(t)) Problem(f->line, "<content> \"" + t + "\" is not a bonus name");
                        } else {
                            static const char* const axes[3] = {"posx", "posy", "posz"};
                            for (int i = 0; i < 3; ++i)
                                if (f->name == axes[i]) {
                                    have[i] = true;
                                    if (!ParseFloat(t, &pos[i])) Problem(f->line, "<" + f->name + "> is not a number");
                                }
                        }
                    }
                    // <posz> is optional, so have[2] is not asked for.
                    if (!have[0] || !have[1]) Problem(b.line, "<brick> without <posx> or <posy>");
                    if (!code) {
                        Problem(b.line, "<brick> without <char>");
                    } else if (!unitLine.count(code)) {
                        Problem(b.line, std::string("brick '") + code + "' names no unit declared before <field>: it shows an untextured face");
                    }
                    // Letters that name no unit are counted too; a brick is left out only when it
                    // has no letter or holds a collectible.
                    if (code && !content) ++pairable[code];
                    // A brick covers 50 by 64 pixels around its centre. With the field at x 300
                    // and <posx> 40 the centre is 340 and the brick spans 315 to 365.
                    const float x = xy[0] + pos[0], y = xy[1] + pos[1];
                    if (x - 25.0f < 240.0f || x + 25.0f > 780.0f || y - 32.0f < 0.0f || y + 32.0f > 525.0f)
                        Problem(b.line, "the brick leaves the open area beside the panel (x 240..780, y 0..525)");
                }
            } else if (c.name == "help") {
                static const std::set<std::string> known = {"destroy_object", "time_bricks", "bricks_help"};
                for (const auto& h : c.children)
                    if (!known.count(Trim(h->text)))
                        Problem(h->line, "help name \"" + Trim(h->text) + "\" is not one this field shows");
            }
        }
        if (!sawTime) Problem(root.line, "no <time>: the level is lost on its first playing frame");
        if (!field) {
            Problem(root.line, "no <field>");
            return;
        }
        if (bricks == 0) Problem(field->line, "the field has no bricks");
        // Five bricks of a letter make two pairs and leave one over, while six come out even.
        // Bricks with a collectible are not in these counts.
        for (const auto& u : pairable)
            if (u.second % 2)
                Problem(field->line, std::string("unit '") + u.first + "' has an odd number of bricks without a collectible: one can never be paired");
    }

    // A puzzle mini-level: one card with its position and one of the generated
    // pictures, the tiles on the screen right of the panel and the preview on
    // the panel; help names the puzzle shows.
    void Puzzle(const SNode& root) {
        // The first card is the one checked, unlike Match3, which takes the last field. The method
        // fills in no level info, so time limit and grid size stay 0 for a puzzle.
        const SNode* card = nullptr;
        for (const auto& childPtr : root.children) {
            const SNode& c = *childPtr;
            if (c.name == "card") {
                if (card)
                    Problem(c.line, "a second <card> is passed over");
                else
                    card = &c;
            } else if (c.name == "help") {
                static const std::set<std::string> known = {"start_puzzle", "rotate_puzzle"};
                for (const auto& h : c.children)
                    if (!known.count(Trim(h->text)))
                        Problem(h->line, "help name \"" + Trim(h->text) + "\" is not one the puzzle shows");
            } else {
                // A puzzle level knows no other children, so even a <bg> or <time> is reported
                // here.
                Problem(c.line, "<" + c.name + "> is not part of a puzzle level and is passed over");
            }
        }
        if (!card) {
            Problem(root.line, "no <card>: the puzzle has no tiles and can never be solved");
            return;
        }
        float pos[2] = {0, 0};
        bool have[2] = {false, false}, texture = false;
        for (const auto& f : card->children) {
            const std::string t = Trim(f->text);
            if (f->name == "posx" || f->name == "posy") {
                // The comparison gives 0 for <posx> and 1 for <posy>, the index into both `pos`
                // and `have`.
                const int i = f->name == "posy";
                have[i] = true;
                if (!ParseFloat(t, &pos[i])) Problem(f->line, "<" + f->name + "> is not a number");
            } else if (f->name == "texture") {
                if (texture) Problem(f->line, "a second <texture> is passed over");
                // Set before the name is compared, so an unknown picture is not reported as a
                // missing one as well.
                texture = true;
                bool known = false;
                for (int i = 1; i <= 8; ++i) known = known || t == "PuzzleCard" + std::to_string(i);
                if (!known) Problem(f->line, "<texture> \"" + t + "\" is none of the puzzle pictures PuzzleCard1 .. PuzzleCard8");
            } else {
                Problem(f->line, "<" + f->name + "> is not part of a card and is passed over");
            }
        }
        if (!have[0]) Problem(card->line, "<card> without <posx>: the tiles start at the screen's left edge");
        if (!have[1]) Problem(card->line, "<card> without <posy>: the tiles start at the screen's top edge");
        if (!texture) Problem(card->line, "<card> without <texture>: the puzzle has no tiles and can never be solved");
        // The tiles' centres run from (posx, posy) to (posx + 256, posy + 512); the
        // preview, 128 by 230 at its end size, is centred at (posx - 285, posy + 110).
        const float x = pos[0], y = pos[1];
        // The tiles fit for posx 264..512 and posy 32..56. Both coordinates must be present,
        // because a missing one has its own problem above and would be judged here as 0.
        if (have[0] && have[1] && (x - 32.0f < 232.0f || x + 288.0f > 800.0f || y - 32.0f < 0.0f || y + 544.0f > 600.0f))
            Problem(card->line, "the tiles leave the screen right of the panel (x 232..800, y 0..600)");
        // The preview alone allows posx 349..453 and posy 5..375. Together with the tiles that
        // leaves posx 349..453 and posy 32..56 for a card without problems.
        if (have[0] && have[1] && (x - 349.0f < 0.0f || x - 221.0f > 232.0f || y - 5.0f < 0.0f || y + 225.0f > 600.0f))
            Problem(card->line, "the picture's preview leaves the panel (x 0..232)");
    }

private:
    std::string m_File;
    // The caller's list, only ever appended to; it must outlive this object.
    std::vector<SProblem>& m_Problems;
};

}  // namespace

// Parses the text into a tree, then hands the root to the CLint method for its kind. `fileName`
// only labels the problems; nothing is opened here.
SLevelInfo LintLevelText(const std::string& fileName, const std::string& text, std::vector<SProblem>& problems) {
    SLevelInfo info;
    CLint lint(fileName, problems);
    SReader reader;
    reader.parser = XML_ParserCreate(nullptr);
    // Must be set before the parse, since each callback casts this pointer back to SReader.
    XML_SetUserData(reader.parser, &reader);
    XML_SetElementHandler(reader.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(reader.parser, OnText);
    // The whole text goes in as the one and final piece, so an element left open at its end is an
    // error here and not a wait for more data.
    if (XML_Parse(reader.parser, text.data(), int(text.size()), XML_TRUE) != XML_STATUS_OK) {
        // The line and the error code come from the parser and have to be read before it is freed.
        lint.Problem(int(XML_GetCurrentLineNumber(reader.parser)),
                     std::string("not well-formed XML: ") +
                         (reader.depth > 64 ? "elements nested too deeply" : XML_ErrorString(XML_GetErrorCode(reader.parser))));
        XML_ParserFree(reader.parser);
        // `readable` is still false here, which tells the caller that the other fields hold
        // nothing from the file.
        return info;
    }
    // The tree holds its own copies of names and texts, so the checks below run without the
    // parser.
    XML_ParserFree(reader.parser);
    if (!reader.root) {
        lint.Problem(0, "no root element");
        return info;
    }
    info.readable = true;
    info.root = reader.root->name;
    // Stands for every kind except "match3", where Match3 replaces it with "swap" or "click".
    info.kind = info.root;
    if (info.root == "match3")
        lint.Match3(*reader.root, info);
    else if (info.root == "bricks")
        lint.Bricks(*reader.root, info);
    else if (info.root == "puzzle")
        lint.Puzzle(*reader.root);
    else if (info.root == "hidden")
        lint.Hidden(*reader.root, info);
    else if (info.root != "bricks" && info.root != "hidden" && info.root != "puzzle")
        lint.Problem(reader.root->line, "root element <" + info.root + "> is no level kind");
    return info;
}

SLevelInfo LintLevel(const std::string& gamePath, std::vector<SProblem>& problems) {
    std::string fsPath;
    if (!MapGamePath(gamePath.c_str(), fsPath)) {
        problems.push_back({gamePath, 0, "the path is refused (absolute or climbing out of the game folder)"});
        return SLevelInfo();
    }
    // Binary mode hands the bytes to expat unchanged, leaving line ends and encoding to the
    // parser.
    std::ifstream in(fsPath, std::ios::binary);
    if (!in) {
        problems.push_back({gamePath, 0, "the file is missing"});
        return SLevelInfo();
    }
    std::stringstream ss;
    // An empty file yields an empty text, which expat refuses because it has no root element, so
    // it is reported as not well-formed.
    ss << in.rdbuf();
    return LintLevelText(gamePath, ss.str(), problems);
}

}  // namespace levelcheck
