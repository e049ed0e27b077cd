/*
 * Builds index.html as one string and touches no file. GalleryPage writes the style rules, the
 * counts of drawn and refused levels and the palette's line, then an item for each entry in the
 * order given. Names and reasons that come from outside pass through HtmlText, and the parts of a
 * link through UrlPart; text made up here goes in as it is. The classes owner0 to owner4 tie the
 * swatches of the items to the colours in the head.
 */
#include "gallery/gallery_page.h"

#include <cstdio>

#include "data/utf8.h"

namespace brevane::tool {

namespace {

// name goes in unescaped, so it must hold no markup characters; GalleryPage passes fixed labels.
std::string Fact(const char* name, long long value) {
    return "<dt>" + std::string(name) + "</dt><dd>" + std::to_string(value) + "</dd>";
}

// The units of one owner, its colour beside them: owner 0 to 3, or 4 for the rest.
std::string OwnerFact(int owner, int units) {
    // owner picks the swatch's class as well as the label: 2 gives owner2 and "Units of owner 2",
    // 4 gives owner4 and the common label.
    const std::string name = owner < 4 ? "Units of owner " + std::to_string(owner) : "Units of other owners";
    return "<dt><span class=\"swatch owner" + std::to_string(owner) + "\"></span>" + name + "</dt><dd>" +
           std::to_string(units) + "</dd>";
}

// Each owner's colour, once for the page: every item's swatches refer to it.
std::string OwnerStyles(const Colour (&owners)[5]) {
    std::string styles;
    for (int owner = 0; owner < 5; ++owner) {
        char rule[64];
        // Each channel is padded to two digits: 5, 160 and 255 give #05a0ff. Without the zero the
        // colour would have five digits and not be valid.
        std::snprintf(rule, sizeof rule, ".owner%d { background: #%02x%02x%02x; }\n", owner, owners[owner].r,
                      owners[owner].g, owners[owner].b);
        styles += rule;
    }
    return styles;
}

// A failure takes the place of the line naming the palette. The full stop is added here, so the
// failure's text should come without one.
std::string PaletteLine(const GallerySet& set) {
    if (!set.palette_failure.empty()) {
        return "<p class=\"palette failed\">" + HtmlText(set.palette_failure) + ".</p>\n";
    }
    return "<p class=\"palette\">Units are drawn in the owner colours of " + HtmlText(set.palette) + ".</p>\n";
}

constexpr const char* kViewerMark = "<p class=\"viewer\">The level the viewer opens</p>\n";

}  // namespace

std::string HtmlText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = Utf8Sequence(text, i, code);
        // No valid sequence starts at this byte. Only this one byte is replaced, so reading goes
        // on at the next, and text after a bad byte is kept.
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        // A longer sequence begins with a byte of 0x80 or above, which matches no case, so default
        // copies it whole.
        switch (text[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            // Quotes matter because GalleryPage puts the result inside a quoted alt attribute too.
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.append(text, i, length);
        }
        i += length;
    }
    return out;
}

std::string UrlPart(const std::string& name) {
    std::string out;
    for (const char c : name) {
        // std::isalnum would go by the locale, and a negative char is no valid argument for it.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            char escaped[4];
            // Where char is signed, the byte 0xC3 would become a negative int without the cast and
            // print as FFFFFFC3. With it a space gives %20, and a name's bytes C3 A9 give %C3%A9.
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            out += escaped;
        }
    }
    return out;
}

std::string GalleryPage(const GallerySet& set, const std::vector<GalleryEntry>& entries) {
    std::size_t refused = 0;
    for (const GalleryEntry& entry : entries) {
        // An empty picture marks a refused entry, here and in the loop below; true adds 1.
        refused += entry.picture.empty();
    }
    // The one number sets the item's width in the style rules and the width and height of each
    // image.
    const std::string side = std::to_string(kThumbnailSide);
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Levels of " +
                       HtmlText(set.title) +
                       "</title>\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<style>\n"
                       "body { font-family: sans-serif; margin: 1.5em; background: #f4f4f0; color: #222; }\n"
                       "h1, p { overflow-wrap: anywhere; }\n"
                       "ul.levels { list-style: none; padding: 0; display: flex; flex-wrap: wrap; gap: 1em; "
                       "align-items: flex-start; }\n"
                       "li.level { background: #fff; border: 1px solid #ccc; padding: 0.6em; width: " +
                       side +
                       "px; }\n"
                       "li.level h2 { font-size: 0.95em; margin: 0.4em 0; overflow-wrap: anywhere; }\n"
                       "li.level img { display: block; }\n"
                       "li.viewer { border-color: #2b7a3d; box-shadow: 0 0 0 1px #2b7a3d; }\n"
                       "p.viewer { font-size: 0.85em; margin: 0 0 0.4em; color: #2b7a3d; font-weight: bold; }\n"
                       "p.palette.failed { color: #a01010; }\n"
                       "dl { display: grid; grid-template-columns: auto auto; margin: 0; font-size: 0.85em; }\n"
                       "dd { margin: 0; text-align: right; }\n"
                       ".swatch { display: inline-block; width: 0.8em; height: 0.8em; margin-right: 0.35em; "
                       "border: 1px solid #666; vertical-align: -0.1em; }\n" +
                       OwnerStyles(set.owners) +
                       "li.refused { background: #fbeaea; }\n"
                       "</style>\n</head>\n<body>\n<main>\n<h1>Levels of " +
                       HtmlText(set.title) + "</h1>\n<p>" + std::to_string(entries.size()) + " level files, " +
                       std::to_string(entries.size() - refused) + " drawn, " + std::to_string(refused) +
                       " refused.</p>\n" + PaletteLine(set) + "<ul class=\"levels\">\n";
    for (const GalleryEntry& entry : entries) {
        const std::string name = HtmlText(entry.shown);
        const std::string mark = entry.viewer ? kViewerMark : "";
        if (entry.picture.empty()) {
            // A refused item has no image, link or facts, only its reason. The leading std::string
            // is needed, since + cannot join a literal to the plain pointer after it.
            page += std::string("<li class=\"level refused") + (entry.viewer ? " viewer" : "") + "\">\n<h2>" + name +
                    "</h2>\n" + mark + "<p class=\"reason\">" + HtmlText(entry.reason) + "</p>\n</li>\n";
            continue;
        }
        // UrlPart would turn a slash into %2F, so folder and file are encoded apart and joined
        // here: pictures-2 and "a b.png" give pictures-2/a%20b.png. The thumbnail has the same
        // file name, one folder further down.
        const std::string folder = UrlPart(set.pictures) + "/";
        const std::string link = folder + UrlPart(entry.picture);
        const LevelFacts& f = entry.facts;
        // Loaded as they scroll into view; their size is known before, so the
        // page does not move as they come.
        page += std::string("<li class=\"level") + (entry.viewer ? " viewer" : "") + "\">\n<a href=\"" + link +
                "\"><img loading=\"lazy\" src=\"" + folder + kThumbnailFolder + "/" + UrlPart(entry.picture) +
                "\" width=\"" + side + "\" height=\"" + side + "\" alt=\"" + name + "\"></a>\n<h2><a href=\"" + link +
                "\">" + name + "</a></h2>\n" + mark + "<dl>" + OwnerFact(0, f.units[0]) + OwnerFact(1, f.units[1]) +
                OwnerFact(2, f.units[2]) + OwnerFact(3, f.units[3]) + OwnerFact(4, f.units[4]) +
                Fact("Buildings", f.buildings) + Fact("Lowest height", f.lowest) + Fact("Highest height", f.highest) +
                "</dl>\n</li>\n";
    }
    page += "</ul>\n</main>\n</body>\n</html>\n";
    return page;
}

}  // namespace brevane::tool
