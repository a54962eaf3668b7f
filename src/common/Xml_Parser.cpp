/*
 * Parses a whole XML document from bytes into an Xml_Element tree in one forward pass. Parse picks
 * a decoder from a byte order mark, the layout of the first bytes or the declared encoding,
 * decodes everything to UTF-16, and the parser object then walks that text with one cursor, pos.
 * Document handles what comes before and after the root, Elements builds the tree in a loop over
 * the open stack of element pointers instead of by recursion, and the small readers advance pos
 * and return false at the first fault. Fail keeps only the first reason and its position; Refuse
 * also drops the tree. Names are interned and recent names and values cached by slot, so repeating
 * rows share their strings.
 */
#include "Xml_Parser.h"

#include "Same_Text.h"

#include <QStringDecoder>

#include <algorithm>
#include <unordered_set>

namespace {

// 0xFFFF lies outside every range of Is_Name_Start, Is_Name_Char and Is_Xml_Char, so a lone
// surrogate is rejected wherever it stands.
constexpr char32_t Not_A_Char = 0xFFFF;

bool Is_Space(char16_t c)
{
    return c == 0x20 || c == 0x9 || c == 0xA || c == 0xD;
}

bool Is_Name_Start(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool Is_Name_Char(char32_t c)
{
    return Is_Name_Start(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Quick test for code units below 0x80; on that range it agrees with Is_Name_Char.
bool Is_Ascii_Name_Char(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.';
}

bool Is_Xml_Char(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

bool Is_Encoding_Name(QStringView name)
{
    // A letter followed by ASCII letters, digits, '.', '_' or '-': "UTF-8" passes, "8bit" and "UTF
    // 8" do not.
    if (name.isEmpty() || !((name.front() >= u'a' && name.front() <= u'z') ||
                            (name.front() >= u'A' && name.front() <= u'Z')))
        return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'_' && c != u'-')
            return false;
    }
    return true;
}

// The code point at `p`, a surrogate pair taken as one; a lone surrogate is no character.
char32_t Code_Point(const char16_t *p, const char16_t *end, int &units)
{
    const char16_t c = *p;
    units = 1;
    if (c < 0xD800 || c > 0xDFFF)
        return c;
    if (c <= 0xDBFF && p + 1 < end && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
        units = 2;
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
    }
    return Not_A_Char;
}

// Byte offset of the first malformed UTF-8 sequence, or -1.
qsizetype Invalid_Utf8_At(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        int length = 1;
        char32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            minimum = 0x10000;
        } else {
            return i;
        }
        if (i + length > size)
            return i;
        // Keeps the payload bits of the lead byte: 0x7F >> 2 = 0x1F for a two-byte lead, 0x0F for
        // three, 0x07 for four.
        char32_t value = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80)
                return i;
            value = (value << 6) | (data[i + k] & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF and encoded surrogates: C0 80 decodes to 0,
        // below the two-byte minimum 0x80.
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return i;
        i += length;
    }
    return -1;
}

// The encoding named in an XML declaration at the start of an ASCII-compatible file.
QByteArray Declared_Encoding(const QByteArray &bytes)
{
    // Only a file starting exactly with "<?xml" is searched; anything else, a UTF-8 byte order
    // mark included, yields no name and is read as UTF-8.
    if (!bytes.startsWith("<?xml"))
        return {};
    const QByteArray declaration = bytes.left(bytes.indexOf("?>"));
    qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    // Skips past "encoding" and any blanks or '=' after it; the value must then begin with a
    // quote.
    at += 8;
    while (at < declaration.size() &&
           (declaration.at(at) == ' ' || declaration.at(at) == '=' || declaration.at(at) == '\t' ||
            declaration.at(at) == '\r' || declaration.at(at) == '\n'))
        ++at;
    if (at >= declaration.size() || (declaration.at(at) != '"' && declaration.at(at) != '\''))
        return {};
    // The closing quote must be the same character as the opening one.
    const qsizetype close = declaration.indexOf(declaration.at(at), at + 1);
    return close < 0 ? QByteArray() : declaration.mid(at + 1, close - at - 1);
}

// The text remembered at `slot` when it is `text`; otherwise the one `make` gives,
// remembered there for the next tag when the slot is one of the `kept` first.
template <typename Make>
QString Recall(std::vector<QString> &recent, size_t kept, size_t slot, QStringView text, Make make)
{
    // Returns the remembered string itself, sharing its characters, when the slot holds equal
    // text; slots at or past `kept` are never stored, so the cache stays bounded.
    if (slot < recent.size() && Same_Text(recent[slot], text))
        return recent[slot];
    QString made = make(text);
    if (slot < kept) {
        if (slot >= recent.size())
            recent.resize(slot + 1);
        recent[slot] = made;
    }
    return made;
}

} // namespace

void Xml_Parser::Position_Counter::Pass(const char16_t *from, const char16_t *to,
                                        const char16_t *end)
{
    for (const char16_t *c = from; c < to; ++c) {
        // Nearly every character is one column: a single comparison for those.
        if (char16_t(*c - 0xE) < 0xDC00 - 0xE) {
            ++column;
            continue;
        }
        // CR LF counts as one line end: the CR is passed over here and the LF ends the line, while
        // a lone CR ends a line itself.
        if (*c == u'\n' || (*c == u'\r' && (c + 1 == end || c[1] != u'\n'))) {
            ++line;
            column = 1;
        } else if (*c != u'\r' && (*c < 0xDC00 || *c > 0xDFFF)) {
            ++column; // the second half of a surrogate pair is the same character
        }
    }
}

Xml_Parser::Outcome Xml_Parser::Parse(const QByteArray &bytes, const Xml_Limits &limits)
{
    Outcome outcome;
    std::optional<QStringDecoder> decoder;
    QByteArray encoding_name;
    // A byte order mark, or '<?' written in two-byte units with the zero byte first or second,
    // picks big or little endian UTF-16 before any declaration is read.
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\0<\0?", 4))) {
        decoder.emplace(QStringDecoder::Utf16BE);
        encoding_name = "UTF-16";
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArray("<\0?\0", 4))) {
        decoder.emplace(QStringDecoder::Utf16LE);
        encoding_name = "UTF-16";
    } else {
        encoding_name = Declared_Encoding(bytes);
        const QByteArray upper = encoding_name.toUpper();
        // No declared name, UTF-8 or US-ASCII all decode as UTF-8, since ASCII is a subset of it.
        if (upper.isEmpty() || upper == "UTF-8" || upper == "UTF8" || upper == "US-ASCII") {
            decoder.emplace(QStringDecoder::Utf8);
            encoding_name = "UTF-8";
        } else if (upper.startsWith("UTF-16") || upper.startsWith("UTF-32")) {
            outcome.error = QStringLiteral("the file says it is %1 but is not")
                                .arg(QString::fromLatin1(encoding_name));
            return outcome;
        } else {
            // Any other name goes to QStringDecoder, which may not know it; isValid below catches
            // that.
            decoder.emplace(encoding_name.constData());
        }
    }
    if (!decoder->isValid()) {
        outcome.error = QStringLiteral("the encoding '%1' is not supported")
                            .arg(QString::fromLatin1(encoding_name));
        return outcome;
    }
    const QString text = decoder->decode(bytes);
    if (decoder->hasError()) {
        outcome.error =
            QStringLiteral("the file is not valid %1").arg(QString::fromLatin1(encoding_name));
        const qsizetype at = encoding_name == "UTF-8" ? Invalid_Utf8_At(bytes) : -1;
        if (at >= 0) {
            // The bytes before the fault are good UTF-8: counted as the parser counts.
            const QString before = QString::fromUtf8(bytes.left(at));
            Position_Counter counter;
            const QStringView good(before);
            // Counted to the end of the good text, so a CR just before the bad byte counts as a
            // line end.
            counter.Pass(good.utf16(), good.utf16() + good.size(), good.utf16() + good.size());
            outcome.line = counter.line;
            outcome.column = counter.column;
        }
        return outcome;
    }
    // The parser holds raw pointers into text, which lives until Parse returns; the tree it builds
    // holds its own strings.
    Xml_Parser parser(text, limits);
    parser.Document();
    return std::move(parser.outcome);
}

Xml_Parser::Xml_Parser(QStringView text, const Xml_Limits &limits)
    : begin(text.utf16()), end(text.utf16() + text.size()), pos(begin), max_depth(limits.max_depth),
      max_nodes(limits.max_nodes), counted(begin)
{
    // Elements refuses before pushing past max_depth, so the stack never holds more than this.
    open.reserve(max_depth);
}

bool Xml_Parser::Document()
{
    // A leading U+FEFF, if decoding kept one, is skipped.
    if (pos < end && *pos == 0xFEFF)
        ++pos;
    // The declaration is only recognised at the very start and followed by a blank; "<?xml?>"
    // falls through to Processing_Instruction, which refuses the target, while "<?xml-stylesheet
    // ..." passes as an instruction.
    if (At(u"<?xml") && pos + 5 < end && Is_Space(pos[5]) && !Declaration())
        return false;
    bool seen_document_type = false;
    for (;;) {
        Skip_Space();
        if (At_End())
            return Fail(QStringLiteral("the document has no root element"));
        // Comments and instructions may stand on either side of the document type, but only one
        // document type is allowed.
        if (At(u"<!DOCTYPE")) {
            if (seen_document_type)
                return Fail(QStringLiteral("the document type is declared twice"));
            seen_document_type = true;
            if (!Document_Type())
                return false;
            continue;
        }
        bool done = false;
        if (!Misc_Item(done))
            return false;
        if (done)
            break;
    }
    // pos is in range here: At_End was false and Misc_Item found neither a comment nor an
    // instruction at it.
    if (*pos != u'<')
        return Fail(QStringLiteral("text is not allowed before the root element"));
    if (!Elements())
        return false;
    // After the root only blanks, comments and instructions may follow; anything else is reported
    // as a second root.
    for (;;) {
        Skip_Space();
        if (At_End())
            return true;
        bool done = false;
        if (!Misc_Item(done))
            return false;
        if (done)
            return Fail(QStringLiteral("only one root element is allowed"));
    }
}

bool Xml_Parser::Misc_Item(bool &done)
{
    if (At(u"<!--"))
        return Comment();
    if (At(u"<?"))
        return Processing_Instruction();
    done = true;
    return true;
}

bool Xml_Parser::Declaration()
{
    pos += 5;
    int seen = 0; // 1: version, 2: encoding, 3: standalone
    for (;;) {
        // Each pseudo-attribute needs a blank before it, but "?>" may follow the last value
        // directly.
        const bool space = Skip_Space();
        if (At(u"?>")) {
            pos += 2;
            break;
        }
        if (!space)
            return Fail(QStringLiteral("expected a blank in the XML declaration"));
        QStringView name;
        QStringView value;
        if (!Name(name))
            return false;
        Skip_Space();
        if (!Expect(u"="))
            return false;
        Skip_Space();
        if (!Quoted(value))
            return false;
        // Version must come first, then encoding, then standalone, each at most once: seen only
        // moves forward, so standalone before encoding is refused.
        if (name == u"version" && seen == 0) {
            // "1." followed by one or more digits passes: "1.0" and "1.1" do, "1." and "2.0" do
            // not.
            const bool digits_follow =
                value.size() > 2 && std::all_of(value.begin() + 2, value.end(),
                                                [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (!value.startsWith(u"1.") || !digits_follow)
                return Fail(QStringLiteral("XML version '%1' is not supported").arg(value));
            seen = 1;
        } else if (name == u"encoding" && seen == 1) {
            if (!Is_Encoding_Name(value))
                return Fail(QStringLiteral("'%1' is not an encoding name").arg(value));
            seen = 2;
        } else if (name == u"standalone" && (seen == 1 || seen == 2)) {
            if (value != u"yes" && value != u"no")
                return Fail(QStringLiteral("standalone must be yes or no"));
            seen = 3;
        } else {
            return Fail(QStringLiteral("unexpected '%1' in the XML declaration").arg(name));
        }
    }
    if (seen == 0)
        return Fail(QStringLiteral("the XML declaration lacks its version"));
    return true;
}

bool Xml_Parser::Document_Type()
{
    pos += 9;
    if (!Skip_Space())
        return Fail(QStringLiteral("expected a blank after DOCTYPE"));
    QStringView name;
    if (!Name(name))
        return false;
    Skip_Space();
    QStringView literal;
    if (At(u"SYSTEM") || At(u"PUBLIC")) {
        // PUBLIC takes two quoted literals, SYSTEM one; both are read and discarded, and nothing
        // they name is fetched.
        const bool is_public = At(u"PUBLIC");
        pos += 6;
        if (!Skip_Space() || !Quoted(literal))
            return Fail(QStringLiteral("the document type's identifier is malformed"));
        if (is_public && (!Skip_Space() || !Quoted(literal)))
            return Fail(QStringLiteral("the document type's identifier is malformed"));
        Skip_Space();
    }
    // Declarations inside the document type could define entities or default
    // attribute values, changing what the file says; no project file has any.
    if (!At_End() && *pos == u'[')
        return Refuse(QStringLiteral("the file declares entities or other markup in its "
                                     "document type, which project files never use"));
    return Expect(u">");
}

bool Xml_Parser::Comment()
{
    pos += 4;
    const QStringView rest(pos, end);
    // The first "--" must begin "-->": "a--b" inside a comment fails, and so does "--->", whose
    // first "--" is followed by "-".
    const qsizetype dashes = rest.indexOf(u"--");
    if (dashes < 0)
        return Fail(QStringLiteral("a comment is not closed"));
    if (!Check_Chars(rest.first(dashes)))
        return false;
    pos += dashes;
    if (!At(u"-->"))
        return Fail(QStringLiteral("'--' is not allowed inside a comment"));
    pos += 3;
    return true;
}

bool Xml_Parser::Processing_Instruction()
{
    pos += 2;
    QStringView target;
    if (!Name(target))
        return false;
    // The target is compared without case, so "XML" and "Xml" are refused too.
    if (target.compare(u"xml", Qt::CaseInsensitive) == 0)
        return Fail(QStringLiteral("the XML declaration is only allowed at the very start"));
    if (At(u"?>")) {
        pos += 2;
        return true;
    }
    if (!Skip_Space())
        return Fail(QStringLiteral("expected a blank after the instruction's target"));
    QStringView skipped;
    return Skip_To(u"?>", u"a processing instruction", skipped);
}

bool Xml_Parser::Elements()
{
    for (;;) {
        // At the '<' of a start tag.
        if (int(open.size()) >= max_depth)
            return Refuse(
                QStringLiteral("the elements are nested deeper than %1 levels").arg(max_depth));
        if (!Count_Node())
            return false;
        // Pointers in open stay valid: a new element only ever joins the deepest open element's
        // children, and no open element lives in that vector.
        Xml_Element *element =
            open.empty() ? &outcome.root.emplace() : &open.back()->children.emplace_back();
        // Start tags are located in document order, so the position counter only moves forward
        // here.
        Locate(pos, element->line, element->column);
        open.push_back(element);
        bool empty = false;
        if (!Start_Tag(empty)) {
            // A tag cut short keeps none of its attributes, as if it had not been read;
            // a refused file keeps no tree at all.
            if (outcome.root)
                element->attributes.clear();
            return false;
        }
        // A self-closing element is complete at once and leaves the stack; the loop below then
        // continues in its parent, or returns when it was the root.
        if (empty) {
            element->complete = true;
            open.pop_back();
        }
        for (;;) {
            // The root's end tag empties the stack; Document then checks what follows it.
            if (open.empty())
                return true;
            if (At_End())
                return Fail(
                    QStringLiteral("the element '%1' is not closed").arg(open.back()->name));
            if (*pos == u'&') {
                if (!Reference(open.back()->text))
                    return false;
            } else if (*pos != u'<') {
                if (!Character_Data())
                    return false;
            } else if (At(u"</")) {
                if (!End_Tag())
                    return false;
            } else if (At(u"<!--")) {
                if (!Comment())
                    return false;
            } else if (At(u"<![CDATA[")) {
                if (!CDATA_Section())
                    return false;
            } else if (At(u"<?")) {
                if (!Processing_Instruction())
                    return false;
            } else {
                // Leaves pos on the '<', and the outer loop starts the child element there.
                break; // a child's start tag
            }
        }
    }
}

bool Xml_Parser::Start_Tag(bool &empty)
{
    Xml_Element &element = *open.back();
    ++pos;
    QStringView name;
    if (!Name(name))
        return false;
    // Slot 0 of the name cache holds the element name; attribute names use slot 1 onwards.
    element.name = Intern_At(0, name);
    QList<Xml_Attribute> &attributes = element.attributes;
    attributes_seen.clear();
    // While every name stands where it stood in the last start tag, whose names were
    // all different, no name can repeat one before it.
    bool names_as_before = true;
    for (;;) {
        const bool space = Skip_Space();
        if (At_End())
            return Fail(QStringLiteral("the start tag of '%1' is not closed").arg(element.name));
        const bool closes_empty = At(u"/>");
        if (closes_empty || *pos == u'>') {
            pos += closes_empty ? 2 : 1;
            empty = closes_empty;
            // Bounds how far the next tag may rely on names_as_before.
            last_tag_attributes = size_t(attributes.size());
            return true;
        }
        if (!space)
            return Fail(QStringLiteral("expected a blank before an attribute"));
        const char16_t *attribute_at = pos;
        QStringView attribute;
        if (!Name(attribute))
            return false;
        Skip_Space();
        if (!Expect(u"="))
            return false;
        Skip_Space();
        // The attribute's index: the slot for the value cache and, plus one, for the name cache.
        const size_t slot = size_t(attributes.size());
        QString value;
        if (!Attribute_Value(slot, value))
            return false;
        if (!Count_Node())
            return false;
        // Stays true only while every attribute so far has the name at the same index in the
        // previous tag: for rows <r a="1" b="2"/>, the second row matches recent_names[1] and [2]
        // and skips the repeat search.
        names_as_before = names_as_before && slot < last_tag_attributes &&
                          slot + 1 < recent_names.size() &&
                          Same_Text(recent_names[slot + 1], attribute);
        QString interned =
            names_as_before ? recent_names[slot + 1] : Intern_At(slot + 1, attribute);
        if (!names_as_before && Repeats_Attribute(attributes, interned)) {
            // pos goes back so the fault points at the repeated name, not past its value.
            pos = attribute_at;
            return Fail(QStringLiteral("the attribute '%1' appears twice").arg(attribute));
        }
        if (attributes.isEmpty())
            attributes.reserve(qsizetype(std::max<size_t>(last_tag_attributes, 1)));
        attributes.append({std::move(interned), std::move(value)});
    }
}

bool Xml_Parser::Repeats_Attribute(const QList<Xml_Attribute> &attributes, const QString &name)
{
    // Names are interned, so equal names share their characters. Few attributes: a
    // look along the list; many: a set, so that no tag costs more than its length.
    if (attributes.size() < 16) {
        return std::any_of(attributes.cbegin(), attributes.cend(), [&](const Xml_Attribute &each) {
            // Compares character pointers, not text: interning gives equal names one shared
            // buffer.
            return each.name.constData() == name.constData();
        });
    }
    // attributes_seen was cleared at the tag's start and is filled from the list on the first
    // lookup at 16 attributes or more; once names_as_before turns false it stays false, so each
    // later attribute passes through here and keeps the set complete.
    if (attributes_seen.empty()) {
        for (const Xml_Attribute &each : attributes)
            attributes_seen.insert(each.name.constData());
    }
    return !attributes_seen.insert(name.constData()).second;
}

bool Xml_Parser::End_Tag()
{
    const char16_t *tag_at = pos;
    pos += 2;
    QStringView name;
    if (!Name(name))
        return false;
    Skip_Space();
    if (!Expect(u">"))
        return false;
    Xml_Element &element = *open.back();
    // An end tag must close the innermost open element; pos goes back to "</" so the fault points
    // at the tag.
    if (!Same_Text(name, element.name)) {
        pos = tag_at;
        return Fail(QStringLiteral("the end tag '%1' does not match the start tag '%2'")
                        .arg(name, element.name));
    }
    element.complete = true;
    open.pop_back();
    return true;
}

bool Xml_Parser::Attribute_Value(size_t slot, QString &value)
{
    if (At_End() || (*pos != u'"' && *pos != u'\''))
        return Fail(QStringLiteral("an attribute value must be in quotes"));
    const char16_t quote = *pos++;
    // When Plain_Value gives up it has moved neither pos nor value, so the longer way starts again
    // just past the quote.
    if (Plain_Value(slot, quote, value))
        return true;
    for (;;) {
        const char16_t *run = pos;
        while (pos < end && *pos != quote && *pos != u'<' && *pos != u'&')
            ++pos;
        const QStringView chars(run, pos);
        if (!Check_Chars(chars))
            return false;
        // Line ends count as one blank, and so does every other blank.
        if (std::none_of(run, pos,
                         [](char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; })) {
            value.append(chars);
        } else {
            for (const char16_t *c = run; c < pos; ++c) {
                // A CR LF pair becomes one blank: the CR is skipped and the LF turns into ' ', so
                // "a\r\nb" gives "a b".
                if (*c == u'\r' && c + 1 < pos && c[1] == u'\n')
                    continue;
                value.append(Is_Space(*c) ? QChar(u' ') : QChar(*c));
            }
        }
        if (At_End())
            return Fail(QStringLiteral("an attribute value is not closed"));
        if (*pos == quote) {
            ++pos;
            return true;
        }
        if (*pos == u'<')
            return Fail(QStringLiteral("'<' is not allowed in an attribute value"));
        // Only '&' can be here; the referenced character is appended as it is, not replaced by a
        // blank.
        if (!Reference(value))
            return false;
    }
}

bool Xml_Parser::Plain_Value(size_t slot, char16_t quote, QString &value)
{
    const char16_t *close = pos;
    while (close < end && *close != quote) {
        // Blanks are normalised, references expanded, and rare characters checked on
        // the longer way.
        if (*close == u'<' || *close == u'&' || *close < 0x20 || *close >= 0xD800)
            return false;
        ++close;
    }
    // An unclosed value also takes the longer way, which reports it.
    if (close == end)
        return false;
    const QStringView text(pos, close);
    pos = close + 1;
    value = Shared_Value(slot, text);
    return true;
}

QString Xml_Parser::Shared_Value(size_t slot, QStringView text)
{
    // An empty value is the same null text wherever it stands.
    if (text.isEmpty())
        return QString();
    // Rows repeat their flags, types and times at the same place: share those
    // characters instead of allocating each row its own.
    return Recall(recent_values, Most_Recent_Slots, slot, text,
                  [](QStringView fresh) { return fresh.toString(); });
}

bool Xml_Parser::Reference(QString &into)
{
    const char16_t *start = pos;
    ++pos;
    if (!At_End() && *pos == u'#') {
        ++pos;
        const bool hex = !At_End() && *pos == u'x';
        if (hex)
            ++pos;
        char32_t code = 0;
        int digits = 0;
        // Digits run up to ';'; any other character, an uppercase X among them, fails.
        for (; !At_End() && *pos != u';'; ++pos, ++digits) {
            const char16_t c = *pos;
            int digit = -1;
            if (c >= u'0' && c <= u'9')
                digit = c - u'0';
            else if (hex && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (hex && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit < 0)
                return Fail(QStringLiteral("a character reference is malformed"));
            // Once past the last code point it stays past, however many digits follow.
            if (code <= 0x10FFFF)
                code = code * (hex ? 16 : 10) + char32_t(digit);
        }
        // "&#;" with no digits, and a reference that runs to the end of the text, are refused.
        if (At_End() || digits == 0)
            return Fail(QStringLiteral("a character reference is malformed"));
        if (!Is_Xml_Char(code)) {
            pos = start;
            return Fail(QStringLiteral("a character reference names a character that XML does "
                                       "not allow"));
        }
        ++pos;
        const char32_t ucs4[1] = {code};
        into.append(QString::fromUcs4(ucs4, 1));
        return true;
    }
    QStringView name;
    if (!Name(name))
        return false;
    if (!Expect(u";"))
        return false;
    // Only the five predefined entities are known; a document type with declarations is refused,
    // so no other can be declared.
    if (name == u"lt")
        into.append(u'<');
    else if (name == u"gt")
        into.append(u'>');
    else if (name == u"amp")
        into.append(u'&');
    else if (name == u"apos")
        into.append(u'\'');
    else if (name == u"quot")
        into.append(u'"');
    else {
        // pos goes back to '&' so the fault points at the reference.
        pos = start;
        return Fail(QStringLiteral("the entity '%1' is not defined in the file").arg(name));
    }
    return true;
}

bool Xml_Parser::Character_Data()
{
    const char16_t *run = pos;
    while (pos < end && *pos != u'<' && *pos != u'&') {
        // "]]>" is found by looking back two units from each '>'; pos goes back to the first ']'
        // so the fault points there.
        if (*pos == u'>' && pos - run >= 2 && pos[-1] == u']' && pos[-2] == u']') {
            pos -= 2;
            return Fail(QStringLiteral("']]>' is not allowed in text"));
        }
        ++pos;
    }
    const QStringView text(run, pos);
    if (!Check_Chars(text))
        return false;
    // Text split by references, comments or CDATA sections is appended piece by piece to the same
    // element.
    Append_Normalised(open.back()->text, text);
    return true;
}

bool Xml_Parser::CDATA_Section()
{
    pos += 9;
    QStringView text;
    // The content is taken as it stands, with no references expanded; only line ends are
    // normalised.
    if (!Skip_To(u"]]>", u"a CDATA section", text))
        return false;
    Append_Normalised(open.back()->text, text);
    return true;
}

bool Xml_Parser::Name(QStringView &name)
{
    const char16_t *start = pos;
    int units = 1;
    if (At_End() || !Is_Name_Start(Code_Point(pos, end, units)))
        return Fail(QStringLiteral("expected a name"));
    pos += units;
    while (pos < end) {
        // ASCII is decided by the short test; other code units, surrogate pairs included, go
        // through Code_Point.
        if (*pos < 0x80) {
            if (!Is_Ascii_Name_Char(*pos))
                break;
            ++pos;
        } else if (Is_Name_Char(Code_Point(pos, end, units))) {
            pos += units;
        } else {
            break;
        }
    }
    // The view points into the decoded text; callers that keep a name convert or intern it.
    name = QStringView(start, pos);
    return true;
}

bool Xml_Parser::Quoted(QStringView &value)
{
    if (At_End() || (*pos != u'"' && *pos != u'\''))
        return Fail(QStringLiteral("expected a quoted value"));
    const char16_t quote = *pos++;
    const char16_t *start = pos;
    // No rule against '<' or '&' here: this serves the declaration and document type, whose values
    // are only checked for allowed characters.
    while (pos < end && *pos != quote)
        ++pos;
    if (At_End())
        return Fail(QStringLiteral("a quoted value is not closed"));
    value = QStringView(start, pos);
    ++pos;
    return Check_Chars(value);
}

bool Xml_Parser::Expect(QStringView literal)
{
    if (!At(literal))
        return Fail(QStringLiteral("expected '%1'").arg(literal));
    pos += literal.size();
    return true;
}

bool Xml_Parser::Skip_To(QStringView terminator, QStringView what, QStringView &skipped)
{
    const qsizetype at = QStringView(pos, end).indexOf(terminator);
    if (at < 0)
        return Fail(QStringLiteral("%1 is not closed").arg(what));
    // On success skipped covers the text before the terminator and pos moves past the terminator.
    skipped = QStringView(pos, at);
    if (!Check_Chars(skipped))
        return false;
    pos += at + terminator.size();
    return true;
}

bool Xml_Parser::Check_Chars(QStringView text)
{
    const char16_t *c = text.utf16();
    const char16_t *stop = c + text.size();
    while (c < stop) {
        // Most characters are plain: only controls and the surrogate range need a look.
        if (*c >= 0x20 && *c < 0xD800) {
            ++c;
            continue;
        }
        int units = 1;
        const char32_t code = Code_Point(c, stop, units);
        if (!Is_Xml_Char(code)) {
            // pos moves to the bad unit so Fail reports its position; the message shows that unit
            // as four hex digits, such as "U+0001".
            pos = c;
            return Fail(QStringLiteral("a character that XML does not allow (U+%1)")
                            .arg(uint(*c), 4, 16, QLatin1Char('0')));
        }
        c += units;
    }
    return true;
}

bool Xml_Parser::At(QStringView literal) const
{
    // The length is checked first, so near the end this is false instead of reading past the text.
    return end - pos >= literal.size() && QStringView(pos, literal.size()) == literal;
}

bool Xml_Parser::Skip_Space()
{
    const char16_t *start = pos;
    while (pos < end && Is_Space(*pos))
        ++pos;
    return pos != start;
}

void Xml_Parser::Append_Normalised(QString &into, QStringView raw) const
{
    // CR LF and a lone CR both become LF: "a\r\nb\rc" gives "a\nb\nc".
    if (!raw.contains(u'\r')) {
        into.append(raw);
        return;
    }
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw.at(i) == u'\r') {
            into.append(u'\n');
            if (i + 1 < raw.size() && raw.at(i + 1) == u'\n')
                ++i;
        } else {
            into.append(raw.at(i));
        }
    }
}

bool Xml_Parser::Count_Node()
{
    // Each element and each attribute counts one; the first past max_nodes refuses the whole file.
    if (++nodes <= max_nodes)
        return true;
    return Refuse(
        QStringLiteral("the file holds more than %1 elements and attributes").arg(max_nodes));
}

QString Xml_Parser::Intern_At(size_t slot, QStringView name)
{
    return Recall(recent_names, Most_Recent_Slots, slot, name,
                  [this](QStringView fresh) { return Intern(fresh); });
}

QString Xml_Parser::Intern(QStringView name)
{
    // Rows repeat the same few names thousands of times: keep one copy of each.
    auto known = names.constFind(name);
    // A name's string is made once; later callers get copies sharing that one buffer, which
    // Repeats_Attribute relies on.
    if (known == names.cend())
        known = names.insert(name, name.toString());
    return *known;
}

bool Xml_Parser::Fail(const QString &reason)
{
    // Only the first reason is kept: callers often fail again on the way out, as Document_Type
    // does after Quoted, and their vaguer reason would otherwise overwrite it.
    if (outcome.error.isEmpty()) {
        outcome.error = reason;
        Locate(pos, outcome.line, outcome.column);
    }
    return false;
}

bool Xml_Parser::Refuse(const QString &reason)
{
    Fail(reason);
    // Drops the tree, so Xml_Document's Root is null for a refused file.
    outcome.root.reset();
    return false;
}

void Xml_Parser::Locate(const char16_t *at, qint64 &line, qint64 &column)
{
    // Asked about a point before the last one, the counter starts over from the beginning; moving
    // forward it counts only the new stretch, so calls in document order cost one pass over the
    // text in all.
    if (at < counted) {
        counted = begin;
        counter = Position_Counter();
    }
    counter.Pass(counted, at, end);
    counted = at;
    line = counter.line;
    column = counter.column;
}
