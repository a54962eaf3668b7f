/*
 * Declares the MQTT publish and subscribe tables and checks their rows. Both checks run Check_Row,
 * which reads column positions from a Layout and failure text ids from a Check_Texts, so one
 * routine serves both tables. A Layout position of 0, like the publish port, skips that rule. Each
 * rule also runs only when its column is not hidden in the table declaration passed in, so the
 * caller's declaration decides which rules apply. Publish adds a timer rule after the shared ones,
 * and the first failing row ends the scan.
 */
#include "MQTT_Topics.h"

#include "common/Conversions.h"

namespace MQTT_Topics {

namespace {

using namespace Frame_Check;

const QStringList &QoS_Items()
{
    static const QStringList items{"0", "1", "2"};
    return items;
}

const QStringList &Data_Types()
{
    // Check_Row compares the type in upper case: INT and FLOAT get fixed sizes, and any other type
    // only needs a positive dimension that fits in the array.
    static const QStringList types{"Int", "Float", "String", "Base64"};
    return types;
}

const QStringList &Template_Items()
{
    // The one ready-made template has its two '$' signs as a pair, so it passes
    // Error_In_Topic_Template.
    static const QStringList items{"$VALUE$"};
    return items;
}

const QStringList &Channels()
{
    static const QStringList items = Number_Items(64) + QStringList{QStringLiteral("All")};
    return items;
}

// Where the columns both tables check stand, and the texts of their checks.
struct Layout
{
    // Column numbers count from 1; 0 marks a column the table lacks, and Check_Row's `shown` test
    // skips it.
    int topic, data_type, dimension, position, ip_address, port, input_template, template_;
};

struct Check_Texts
{
    // Failure text ids for Check_Row, matched to the Layout fields; an id of 0 is never shown,
    // because its rule is skipped along with its column.
    int topic, no_type, int_dimension, float_dimension, dimension, position, end, ip_address, port,
        input_template, template_;
};

// Publish has no port column, so its port is 0.
constexpr Layout Publish_Layout{P_Topic,      P_Data_Type, P_Dimension,      P_Position,
                                P_IP_Address, 0,           P_Input_Template, P_Template};
constexpr Layout Subscribe_Layout{S_Topic,      S_Data_Type, S_Dimension,      S_Position,
                                  S_IP_Address, S_Port,      S_Input_Template, S_Template};

// Publish's port text is 0, matching its absent port column.
constexpr Check_Texts Publish_Texts{3275, 3152, 3153, 3154, 3155, 3156, 3277, 3174, 0, 3177, 3178};
constexpr Check_Texts Subscribe_Texts{3276, 3157, 3158, 3159, 3160, 3161,
                                      3278, 3175, 3176, 3179, 3180};

// A broker takes "+" and "#" in a filter only; a message published to them reaches
// no one.
bool Publish_Topic_Fails(const QString &topic)
{
    // Any '+' or '#' anywhere fails, so "home/+/temp" is refused.
    return topic.contains(u'+') || topic.contains(u'#');
}

// "#" stands for the rest of the levels, so it is the whole last level or nothing.
bool Subscribe_Topic_Fails(const QString &topic)
{
    // Only '#' is tested; '+' passes anywhere in a subscribe topic.
    if (!topic.contains(u'#'))
        return false;
    if (topic.count(u'#') > 1)
        return true;
    // "#" and "a/b/#" pass; "a/b#" and "#/a" fail, and "a/#/#" already failed on the count.
    return topic != QLatin1String("#") && !topic.endsWith(QLatin1String("/#"));
}

// The rules both tables share, in the order of the checks, for row `n`.
std::optional<Failure> Check_Row(const QStringList &row, int n, const Grid_Declaration &table,
                                 int bytes, const Layout &at, const Check_Texts &texts,
                                 bool publish)
{
    // A column counts only when the layout has it and the table passed in does not hide it; the
    // short-circuit means column 0 is never looked up.
    auto shown = [&table](int column) { return column > 0 && !table.Column(column).hidden; };
    const QString topic = Field(row, at.topic);
    if (publish ? Publish_Topic_Fails(topic) : Subscribe_Topic_Fails(topic))
        return Failure{n, texts.topic};
    // Dimension is read even when its column is hidden, because the type rules below use it.
    const qint64 dimension = Number(Field(row, at.dimension));
    if (shown(at.data_type)) {
        const QString type = Field(row, at.data_type).trimmed().toUpper();
        if (type.isEmpty())
            return Failure{n, texts.no_type};
        // Int takes 1, 2, 4 or 8 and Float takes 4 or 8; neither is tested against `bytes` here,
        // so the position test below catches an overrun.
        if (type == QLatin1String("INT")) {
            if (dimension != 1 && dimension != 2 && dimension != 4 && dimension != 8)
                return Failure{n, texts.int_dimension};
        } else if (type == QLatin1String("FLOAT")) {
            if (dimension != 4 && dimension != 8)
                return Failure{n, texts.float_dimension};
        } else if (dimension <= 0) {
            // Any other type, String and Base64 included, needs a dimension of at least 1 and no
            // more than `bytes`.
            return Failure{n, texts.dimension};
        } else if (dimension > bytes) {
            // A text longer than the array fits at no position.
            return Failure{n, texts.end, bytes};
        }
    }
    if (shown(at.position)) {
        const qint64 position = Number(Field(row, at.position));
        // Position runs from 0 to bytes - 1; with bytes 100 the limit shown is 99.
        if (position < 0 || position >= bytes)
            return Failure{n, texts.position, bytes - 1};
        // Position 96 with dimension 8 ends at 104, past 100, and fails with the end text; a
        // dimension of 0 or less skips this test.
        if (shown(at.dimension) && dimension > 0 && position + dimension > bytes)
            return Failure{n, texts.end, bytes};
    }
    if (shown(at.ip_address)) {
        // The list is sized to 4 for Split_IP_Address; only its success or failure is used here.
        QStringList parts(4);
        if (!Conversions::Split_IP_Address(Field(row, at.ip_address), parts))
            return Failure{n, texts.ip_address};
    }
    // Publish skips this rule because its port position is 0.
    if (shown(at.port) && Outside(Field(row, at.port), 0, 65535))
        return Failure{n, texts.port};
    // Templates are trimmed before their '$' signs are counted.
    if (shown(at.input_template) &&
        Error_In_Topic_Template(Field(row, at.input_template).trimmed()))
        return Failure{n, texts.input_template};
    if (shown(at.template_) && Error_In_Topic_Template(Field(row, at.template_).trimmed()))
        return Failure{n, texts.template_};
    return std::nullopt;
}

Grid_Column Index_Column()
{
    return {.editor = Cell_Editor::Fixed, .width = 40};
}

} // namespace

const Grid_Declaration &Publish_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_Pub");
        d.page_text = 3133;
        d.data_rows = Rows;
        d.index_column = Index_Column();
        d.key_column = P_Topic;
        d.list_element = QStringLiteral("MQTT_Publish");
        // Entries must line up with the column numbers that Publish_Layout and Check_Publish read.
        // IPAddress and InputTemplate are hidden, so Check_Row skips their rules for this
        // declaration.
        d.columns = {
            {.header_text = 3115,
             .hint_text = 3119,
             .width = 200,
             .attribute = "Topic",
             .required = true},
            {.header_text = 3116,
             .hint_text = 3120,
             .editor = Cell_Editor::Check_Box,
             .width = 60,
             .attribute = "Retained",
             .required = true},
            {.header_text = 3117,
             .hint_text = 3121,
             .editor = Cell_Editor::Fixed_List,
             .items = QoS_Items(),
             .width = 45,
             .attribute = "QoS",
             .required = true},
            {.header_text = 3137,
             .hint_text = 3140,
             .editor = Cell_Editor::Fixed_List,
             .items = Data_Types(),
             .width = 75,
             .attribute = "DataType"},
            {.header_text = 3138, .hint_text = 3141, .width = 70, .attribute = "Dimension"},
            {.header_text = 3139, .hint_text = 3142, .width = 60, .attribute = "Position"},
            {.header_text = 3162,
             .hint_text = 3164,
             .width = 100,
             .hidden = true,
             .attribute = "IPAddress"},
            {.header_text = 3163,
             .hint_text = 3165,
             .width = 120,
             .hidden = true,
             .attribute = "InputTemplate"},
            {.header_text = 3135,
             .hint_text = 3136,
             .editor = Cell_Editor::Editable_List,
             .items = Template_Items(),
             .width = 150,
             .opens_dialog = true,
             .attribute = "Template"},
            {.header_text = 3181,
             .hint_text = 3182,
             .editor = Cell_Editor::Check_Box,
             .width = 65,
             .attribute = "OnChange",
             .missing_value = Unchecked},
            {.header_text = 3183,
             .hint_text = 3186,
             .editor = Cell_Editor::Check_Box,
             .width = 55,
             .hidden = true},
            {.header_text = 3184,
             .hint_text = 3187,
             .editor = Cell_Editor::Check_Box,
             .width = 60,
             .attribute = "OnTimer",
             .missing_value = Unchecked},
            {.header_text = 3185, .hint_text = 3188, .width = 70, .attribute = "Time"},
            {.header_text = 3190,
             .hint_text = 3191,
             .editor = Cell_Editor::Fixed_List,
             .items = Channels(),
             .width = 60,
             .hidden = true},
            {.header_text = 3193,
             .hint_text = 3195,
             .editor = Cell_Editor::Check_Box,
             .width = 50,
             .hidden = true,
             .missing_value = Unchecked},
            {.header_text = 3194,
             .hint_text = 3196,
             .editor = Cell_Editor::Check_Box,
             .width = 70,
             .hidden = true,
             .missing_value = Unchecked},
            {.header_text = 3118,
             .hint_text = 3122,
             .width = 150,
             .attribute = "Mnemonic",
             .required = true},
        };
        return d;
    }();
    return table;
}

const Grid_Declaration &Subscribe_Table()
{
    static const Grid_Declaration table = [] {
        Grid_Declaration d;
        d.object_name = QStringLiteral("ACG_Sub");
        d.page_text = 3134;
        d.data_rows = Rows;
        d.index_column = Index_Column();
        d.key_column = S_Topic;
        d.list_element = QStringLiteral("MQTT_Subscribe");
        // Retained, IPAddress, Port, EthType and InputTemplate are hidden, so for this declaration
        // Check_Row skips the IP, port and input-template rules.
        d.columns = {
            {.header_text = 3125,
             .hint_text = 3129,
             .width = 200,
             .attribute = "Topic",
             .required = true},
            {.header_text = 3126,
             .hint_text = 3130,
             .editor = Cell_Editor::Check_Box,
             .width = 60,
             .hidden = true,
             .attribute = "Retained",
             .required = true},
            {.header_text = 3127,
             .hint_text = 3131,
             .editor = Cell_Editor::Fixed_List,
             .items = QoS_Items(),
             .width = 45,
             .attribute = "QoS",
             .required = true},
            {.header_text = 3143,
             .hint_text = 3147,
             .editor = Cell_Editor::Fixed_List,
             .items = Data_Types(),
             .width = 75,
             .attribute = "DataType"},
            {.header_text = 3144, .hint_text = 3148, .width = 70, .attribute = "Dimension"},
            {.header_text = 3145, .hint_text = 3149, .width = 60, .attribute = "Position"},
            {.header_text = 3166,
             .hint_text = 3170,
             .width = 100,
             .hidden = true,
             .attribute = "IPAddress"},
            {.header_text = 3167,
             .hint_text = 3171,
             .width = 60,
             .hidden = true,
             .attribute = "Port"},
            {.header_text = 3168,
             .hint_text = 3172,
             .editor = Cell_Editor::Fixed_List,
             .items = {"TCP", "UDP"},
             .width = 50,
             .hidden = true,
             .attribute = "EthType"},
            {.header_text = 3169,
             .hint_text = 3173,
             .width = 120,
             .hidden = true,
             .attribute = "InputTemplate"},
            {.header_text = 3146,
             .hint_text = 3150,
             .editor = Cell_Editor::Editable_List,
             .items = Template_Items(),
             .width = 150,
             .opens_dialog = true,
             .attribute = "Template"},
            {.header_text = 3193,
             .hint_text = 3197,
             .editor = Cell_Editor::Check_Box,
             .width = 50,
             .hidden = true,
             .missing_value = Unchecked},
            {.header_text = 3194,
             .hint_text = 3198,
             .editor = Cell_Editor::Check_Box,
             .width = 70,
             .hidden = true,
             .missing_value = Unchecked},
            {.header_text = 3128,
             .hint_text = 3132,
             .width = 150,
             .attribute = "Mnemonic",
             .required = true},
        };
        return d;
    }();
    return table;
}

bool Error_In_Topic_Template(const QString &text)
{
    // An odd count of '$' fails: "$VALUE$" has 2 and passes, "$VALUE" has 1 and fails. Where the
    // signs stand is not tested.
    return text.count(u'$') % 2 != 0;
}

std::optional<Failure> Check_Publish(const Row_Table &rows, const Grid_Declaration &table,
                                     int bytes)
{
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // The shared rules run first, then the publish timer rule; rows are numbered from 1.
        if (auto failure = Check_Row(row, i + 1, table, bytes, Publish_Layout, Publish_Texts, true))
            return failure;
        // Time must lie from 1 to 999999999 only when OnTimer is ticked; otherwise it is not
        // tested.
        if (Is_Ticked(Field(row, P_OnTimer)) && Outside(Field(row, P_Time), 1, 999999999))
            return Failure{i + 1, 3189};
    }
    return std::nullopt;
}

std::optional<Failure> Check_Subscribe(const Row_Table &rows, const Grid_Declaration &table,
                                       int bytes)
{
    for (int i = 0; i < rows.size(); ++i) {
        // Subscribe has no rule of its own beyond the shared ones.
        if (auto failure = Check_Row(rows.at(i), i + 1, table, bytes, Subscribe_Layout,
                                     Subscribe_Texts, false))
            return failure;
    }
    return std::nullopt;
}

} // namespace MQTT_Topics
