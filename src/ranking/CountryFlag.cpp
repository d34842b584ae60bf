/*
 * Draws small country flags out of plain UI shapes, from a table that describes a flag as coloured
 * stripes with a few marks on top. SetCode looks the code up, turns the stripes into equal boxes
 * and the marks into the shapes MarkPlaces gives, and takes a sprite for each from Piece. The
 * sprites are kept on the component: a later SetCode restyles those already made, adds more if
 * needed and hides the rest. Positions are relative to the flag's middle, x growing towards the
 * fly and y upwards.
 */
#include "ranking/CountryFlag.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/ui/UISprite.h"
#include "ui/UIBuilder.h"

using engine::Color;
using engine::ShapeKind;
using engine::UISprite;
using engine::Vector2;

namespace {

// One flag: its stripes from the top (H) or from the hoist (V), then its marks as
// "kind=RRGGBB" drawn over them in order.
struct FlagArt {
    // Matched byte for byte, so a lower-case code finds nothing.
    const char* code;
    // 'V' sets the stripes side by side; any other value stacks them.
    char direction;
    // RRGGBB words, sharing the flag equally. Repeating a colour widens its band: in "FCD116
    // FCD116 003893 CE1126" the first colour takes half the height.
    const char* stripes;
    const char* marks;
};

// Our own simplified drawings, a few shapes each, to tell the countries apart at row size.
constexpr FlagArt kFlags[] = {
    {"AE", 'H', "00732F FFFFFF 000000", "hoist=FF0000"},
    {"AR", 'H', "74ACDF FFFFFF 74ACDF", "disc=F6B40E"},
    {"AU", 'H', "012169", "canton=C8102E star=FFFFFF"},
    {"AZ", 'H', "0092BC E4002B 00AF66", "disc=FFFFFF"},
    {"BD", 'H', "006A4E", "disc=F42A41"},
    {"BE", 'V', "000000 FDDA24 EF3340", ""},
    {"BG", 'H', "FFFFFF 00966E D62612", ""},
    {"BO", 'H', "D52B1E F9E300 007934", ""},
    {"BR", 'H', "009C3B", "diamond=FFDF00 disc=002776"},
    {"BY", 'H', "C8313E C8313E 4AA657", ""},
    {"CA", 'V', "D80621 FFFFFF FFFFFF D80621", "star=D80621"},
    {"CH", 'H', "DA291C", "cross=FFFFFF"},
    {"CL", 'H', "FFFFFF D52B1E", "canton=0039A6"},
    {"CN", 'H', "DE2910", "star=FFDE00"},
    {"CO", 'H', "FCD116 FCD116 003893 CE1126", ""},
    {"CR", 'H', "002B7F FFFFFF CE1126 CE1126 FFFFFF 002B7F", ""},
    {"CZ", 'H', "FFFFFF D7141A", "wedge=11457E"},
    {"DE", 'H', "000000 DD0000 FFCE00", ""},
    {"DK", 'H', "C8102E", "nordic=FFFFFF"},
    {"DZ", 'V', "006233 FFFFFF", "star=D21034"},
    {"EC", 'H', "FFDD00 FFDD00 034EA2 ED1C24", "disc=6B3E26"},
    {"EG", 'H', "CE1126 FFFFFF 000000", "disc=C09300"},
    {"ES", 'H', "AA151B F1BF00 F1BF00 AA151B", ""},
    {"FR", 'V', "002395 FFFFFF ED2939", ""},
    {"GB", 'H', "012169", "cross=FFFFFF thincross=C8102E"},
    {"GR", 'H', "0D5EAF FFFFFF 0D5EAF FFFFFF 0D5EAF", "canton=0D5EAF"},
    {"GT", 'V', "4997D0 FFFFFF 4997D0", "disc=6AB023"},
    {"HN", 'H', "0073CF FFFFFF 0073CF", "star=0073CF"},
    {"HU", 'H', "CD2A3E FFFFFF 436F4D", ""},
    {"ID", 'H', "CE1126 FFFFFF", ""},
    {"IL", 'H', "FFFFFF 0038B8 FFFFFF FFFFFF FFFFFF 0038B8 FFFFFF", "star=0038B8"},
    {"IN", 'H', "FF9933 FFFFFF 138808", "disc=000080"},
    {"IT", 'V', "009246 FFFFFF CE2B37", ""},
    {"JO", 'H', "000000 FFFFFF 007A3D", "wedge=CE1126"},
    {"JP", 'H', "FFFFFF", "disc=BC002D"},
    {"KG", 'H', "E8112D", "disc=FFEF00"},
    {"KR", 'H', "FFFFFF", "disc=CD2E3A"},
    {"KZ", 'H', "00AFCA", "disc=FEC50C"},
    {"LB", 'H', "ED1C24 FFFFFF FFFFFF ED1C24", "star=00A651"},
    {"LT", 'H', "FDB913 006A44 C1272D", ""},
    {"LV", 'H', "9E3039 9E3039 FFFFFF 9E3039 9E3039", ""},
    {"MA", 'H', "C1272D", "star=006233"},
    {"MX", 'V', "006847 FFFFFF CE1126", "disc=8C6B2E"},
    {"MY", 'H', "CC0001 FFFFFF CC0001 FFFFFF CC0001 FFFFFF CC0001", "canton=010066"},
    {"NL", 'H', "AE1C28 FFFFFF 21468B", ""},
    {"NP", 'H', "DC143C", "diamond=003893 disc=FFFFFF"},
    {"PA", 'V', "FFFFFF D21034", "star=005293"},
    {"PE", 'V', "D91023 FFFFFF D91023", ""},
    {"PH", 'H', "0038A8 CE1126", "wedge=FFFFFF"},
    {"PK", 'V', "FFFFFF 01411C 01411C 01411C", "disc=FFFFFF"},
    {"PL", 'H', "FFFFFF DC143C", ""},
    {"PT", 'V', "006600 FF0000 FF0000", "disc=FFCC00"},
    {"PY", 'H', "D52B1E FFFFFF 0038A8", ""},
    {"RO", 'V', "002B7F FCD116 CE1126", ""},
    {"RS", 'H', "C6363C 0C4076 FFFFFF", ""},
    {"RU", 'H', "FFFFFF 0039A6 D52B1E", ""},
    {"SA", 'H', "006C35", "bar=FFFFFF"},
    {"SE", 'H', "006AA7", "nordic=FECC00"},
    {"SK", 'H', "FFFFFF 0B4EA2 EE1C25", "disc=EE1C25"},
    {"SV", 'H', "0047AB FFFFFF 0047AB", "disc=FFD100"},
    {"TH", 'H', "A51931 F4F5F8 2D2A4A 2D2A4A F4F5F8 A51931", ""},
    {"TN", 'H', "E70013", "disc=FFFFFF"},
    {"TR", 'H', "E30A17", "star=FFFFFF"},
    {"TW", 'H', "FE0000", "canton=000095"},
    {"UA", 'H', "0057B7 FFD700", ""},
    {"US", 'H', "B22234 FFFFFF B22234 FFFFFF B22234 FFFFFF B22234", "canton=3C3B6E"},
    {"UZ", 'H', "0099B5 FFFFFF 1EB53A", ""},
    {"VN", 'H', "DA251D", "star=FFFF00"},
    {"ZA", 'H', "E03C31 FFFFFF 007749 FFFFFF 001489", "wedge=000000"},
    {"MU", 'H', "EA2839 1A206D FFD500 00A551", ""},
    {"HR", 'H', "FF0000 FFFFFF 171796", "disc=FF0000"},
    {"IR", 'H', "239F40 FFFFFF DA0000", "disc=DA0000"},
    {"IE", 'V', "169B62 FFFFFF FF883E", ""},
    {"NI", 'H', "0067C6 FFFFFF 0067C6", "disc=0067C6"},
    {"GE", 'H', "FFFFFF", "cross=FF0000"},
    {"SY", 'H', "CE1126 FFFFFF 000000", "star=007A3D"},
    {"HK", 'H', "DE2910", "disc=FFFFFF"},
    {"NO", 'H', "BA0C2F", "nordic=FFFFFF thinnordic=00205B"},
    {"AT", 'H', "ED2939 FFFFFF ED2939", ""},
    {"DO", 'H', "002D62 CE1126", "cross=FFFFFF"},
    {"KW", 'H', "007A3D FFFFFF CE1126", "wedge=000000"},
    {"UY", 'H', "FFFFFF 0038A8 FFFFFF 0038A8 FFFFFF 0038A8 FFFFFF 0038A8 FFFFFF", "canton=FFFFFF"},
    {"CY", 'H', "FFFFFF", "disc=D57800"},
};

// Searches from the front because the table is not sorted (MU comes after ZA); if a code were
// listed twice, the first row would win. The result points into the static table, so it stays
// valid and is not to be freed.
const FlagArt* FindArt(std::string_view strCode) {
    const auto* it = std::find_if(std::begin(kFlags), std::end(kFlags),
                                  [strCode](const FlagArt& art) { return strCode == art.code; });
    return it != std::end(kFlags) ? it : nullptr;
}

// The words of a list separated by spaces.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last word find gives npos, which min turns into the text's length, so no
        // trailing space is needed. Doubled spaces give empty pieces, which the next line skips.
        // The words are views into text and hold no copy.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

Color Hex(std::string_view text) {
    std::uint32_t rgb = 0;
    // Takes bare hex digits without "#" or "0x"; rgb stays 0 if none can be read.
    std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
    return Color::Rgb(rgb);
}

// Where a piece goes on the flag, centred on the flag's middle.
struct Place {
    ShapeKind kind;
    Vector2 at;
    Vector2 size;
    float fRotation = 0.0f;
};

// The pieces of one mark; a nordic cross sits towards the hoist, the others in the middle.
std::vector<Place> MarkPlaces(std::string_view kind) {
    // Sizes are those before rotation. The wedge is h wide and 0.4w high, and its quarter turn
    // makes it reach from x = -0.5w, the hoist edge, to -0.1w over the flag's full height.
    constexpr float w = CountryFlag::WIDTH;
    constexpr float h = CountryFlag::HEIGHT;
    constexpr float kNordicX = -w * 0.16f;
    if (kind == "disc") return {{ShapeKind::Circle, {}, {h * 0.5f, h * 0.5f}}};
    if (kind == "star") return {{ShapeKind::Star, {}, {h * 0.6f, h * 0.6f}}};
    if (kind == "diamond") return {{ShapeKind::Diamond, {}, {w * 0.8f, h * 0.8f}}};
    if (kind == "cross") {
        // Both bars take their thickness from h, so they match whatever the flag's width is.
        return {{ShapeKind::Box, {}, {w, h * 0.22f}}, {ShapeKind::Box, {}, {h * 0.22f, h}}};
    }
    // Meant to lie over a "cross" mark: 0.1h on top of 0.22h leaves 0.06h of the lower colour
    // showing on either side, as in the GB row.
    if (kind == "thincross") {
        return {{ShapeKind::Box, {}, {w, h * 0.1f}}, {ShapeKind::Box, {}, {h * 0.1f, h}}};
    }
    if (kind == "nordic") {
        return {{ShapeKind::Box, {}, {w, h * 0.22f}},
                {ShapeKind::Box, {kNordicX, 0}, {h * 0.22f, h}}};
    }
    if (kind == "thinnordic") {
        return {{ShapeKind::Box, {}, {w, h * 0.1f}},
                {ShapeKind::Box, {kNordicX, 0}, {h * 0.1f, h}}};
    }
    // Covers x from -0.5w to -0.08w and y from -0.04h to 0.5h, so it sits flush in the upper hoist
    // corner.
    if (kind == "canton")
        return {{ShapeKind::Box, {-w * 0.29f, h * 0.23f}, {w * 0.42f, h * 0.54f}}};
    // Covers x from -0.5w to -0.25w, the quarter of the flag next to the hoist.
    if (kind == "hoist") return {{ShapeKind::Box, {-w * 0.375f, 0}, {w * 0.25f, h}}};
    if (kind == "bar") return {{ShapeKind::Box, {0, -h * 0.2f}, {w * 0.6f, h * 0.08f}}};
    // A triangle from the hoist, its point towards the fly.
    if (kind == "wedge") return {{ShapeKind::Triangle, {-w * 0.3f, 0}, {h, w * 0.4f}, -90.0f}};
    // An unknown kind draws nothing, though SetCode still spends a layer on it.
    return {};
}

}  // namespace

CountryFlag* CountryFlag::Build(engine::GameObject& parent, Vector2 at, int nDepth) {
    engine::GameObject& object = UIBuilder::Node("sprFlag", parent, at);
    auto* flag = object.AddComponent<CountryFlag>();
    // Set before any SetCode, which stacks the pieces upwards from this depth. The flag has no
    // sprites until a code with art is given.
    flag->m_nDepth = nDepth;
    return flag;
}

bool CountryFlag::HasArt(std::string_view strCode) {
    return FindArt(strCode) != nullptr;
}

// Hands out the next sprite of the pool and counts it in nUsed, making a new one when those at
// hand are used up. The caller starts nUsed at 0 for a new flag. The box, size and colour given at
// creation are placeholders that SetCode's place overwrites.
UISprite& CountryFlag::Piece(std::size_t& nUsed) {
    if (nUsed == m_pieces.size()) {
        engine::Engine::BuildScope scope(gameObject().GetEngine());
        m_pieces.emplace_back(UIBuilder::Shape(gameObject(), "Piece", ShapeKind::Box, {}, {1, 1},
                                               Color::White(), m_nDepth));
    }
    UISprite& piece = *m_pieces[nUsed++].Get();
    // A reused sprite may have been hidden by an earlier flag that needed fewer pieces.
    piece.gameObject().SetActive(true);
    return piece;
}

bool CountryFlag::SetCode(std::string_view strCode) {
    // The object takes the code as its name even when there is no art for it.
    gameObject().Name(std::string(strCode));
    const FlagArt* art = FindArt(strCode);
    std::size_t nUsed = 0;
    if (art != nullptr) {
        // Sets every property in which one piece differs from another, because a reused sprite
        // keeps its old ones: a stripe that gets a former wedge's sprite would otherwise stay
        // turned by -90.
        const auto place = [&](const Place& p, const Color& color, int nLayer) {
            UISprite& piece = Piece(nUsed);
            piece.Shape(p.kind);
            piece.Size(p.size.x, p.size.y);
            piece.Color(color);
            piece.Depth(m_nDepth + nLayer);
            piece.transform().LocalPosition(p.at);
            piece.transform().LocalRotation(p.fRotation);
        };
        const std::vector<std::string_view> stripes = Words(art->stripes);
        const float n = static_cast<float>(stripes.size());
        for (std::size_t i = 0; i < stripes.size(); ++i) {
            const float k = static_cast<float>(i);
            // (k + 0.5) / n is the middle of stripe k as a share of the flag: 1/6, 1/2 and 5/6 for
            // three stripes. Vertical ones are centred at -1/3, 0 and 1/3 of WIDTH; for horizontal
            // ones the sign flips, as y points up and the first stripe belongs at the top.
            const Place stripe = art->direction == 'V'
                                     ? Place{ShapeKind::Box,
                                             {WIDTH * ((k + 0.5f) / n - 0.5f), 0},
                                             {WIDTH / n, HEIGHT}}
                                     : Place{ShapeKind::Box,
                                             {0, HEIGHT * (0.5f - (k + 0.5f) / n)},
                                             {WIDTH, HEIGHT / n}};
            place(stripe, Hex(stripes[i]), 0);
        }
        // Stripes do not overlap and share layer 0. Marks go one layer higher each, so
        // "cross=FFFFFF thincross=C8102E" puts the thin cross on layer 2, over the wide one on 1.
        // The two bars of a cross share a layer, being of one colour.
        int nLayer = 1;
        for (std::string_view mark : Words(art->marks)) {
            const std::size_t eq = mark.find('=');
            // A word without '=' is passed over and takes no layer.
            if (eq == std::string_view::npos) continue;
            for (const Place& p : MarkPlaces(mark.substr(0, eq))) {
                place(p, Hex(mark.substr(eq + 1)), nLayer);
            }
            ++nLayer;
        }
    }
    // Sprites left from a flag with more pieces are hidden and kept for reuse. For an unknown code
    // nUsed is still 0, so the whole flag goes blank.
    for (std::size_t i = nUsed; i < m_pieces.size(); ++i) {
        if (UISprite* piece = m_pieces[i].Get()) piece->gameObject().SetActive(false);
    }
    return art != nullptr;
}
