#include "Ua_Scan.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace Ua {

namespace {

// Batches when the server names no limit: large enough that few requests are
// needed, small enough that a slow server answers each within the reply time-out.
constexpr uint32_t Default_Browse_Batch = 1000;
constexpr uint32_t Default_Reads = 3000;
constexpr uint32_t Attributes_Per_Variable = 3;
// A node the server keeps refusing a continuation point is given up on after this.
constexpr uint32_t Most_Browse_Retries = 8;
// Data type hierarchies are shallow; a longer chain is a loop.
constexpr int Deepest_Type_Chain = 64;

// Answers by which the server asks for smaller requests.
bool Asks_For_Less(uint32_t status)
{
    switch (status) {
    case Status::Bad_Too_Many_Operations:
    case Status::Bad_Request_Too_Large:
    case Status::Bad_Response_Too_Large:
    case Status::Bad_Encoding_Limits_Exceeded:
    case Status::Bad_Tcp_Message_Too_Large: // how some servers say the response is too large
        return true;
    default:
        return false;
    }
}

uint32_t Smallest_Set(uint32_t fallback, std::initializer_list<uint32_t> limits)
{
    uint32_t result = fallback;
    for (uint32_t limit : limits)
        if (limit != 0)
            result = std::min(result, limit);
    return std::max<uint32_t>(result, 1);
}

// What namespace 0 says about a data type without asking the server: the code of a
// built-in type, no code for the other built-in and abstract types, or nothing
// known (ask the server for its supertype).
enum class Known
{
    Code,
    No_Code,
    Unknown,
};

Known Standard_Type(const Node_Id &type, int32_t &code)
{
    if (type.namespace_index != 0 || type.kind != Id_Kind::Numeric || type.numeric > 29)
        return Known::Unknown;
    const std::optional<int32_t> known = Code_Of_Standard_Type(type.numeric);
    if (!known)
        return Known::No_Code;
    code = *known;
    return Known::Code;
}

struct Node
{
    Node_Id id;
    uint32_t node_class = 0;
    std::vector<uint32_t> children; // indices, in the order the server gave them
    uint32_t retries = 0;
};

struct Continuation
{
    uint32_t node;
    Bytes point;
};

class Scanner
{
public:
    Scanner(Client &client, const Scan_Settings &settings) : client_(client), settings_(settings) {}

    Scan_Result Run()
    {
        client_.Set_Phase("reading the server's limits");
        Read_Limits();
        client_.Set_Phase("browsing");
        Browse_All();
        client_.Set_Phase("reading the variables' attributes");
        const std::vector<uint32_t> variables = Variables_In_Order();
        const std::vector<Data_Value> values = Read_Attributes(variables);
        client_.Set_Phase("resolving the data types");
        Resolve_Types(values);
        Collect(variables, values);
        result_.browse_batch = browse_batch_;
        result_.read_batch = read_batch_;
        return std::move(result_);
    }

private:
    void Read_Limits()
    {
        std::vector<Read_Value_Id> reads;
        // The server's continuation points need no limit of ours: a node refused
        // one is browsed again later (Take_Results).
        for (uint32_t id : {Id::Max_Nodes_Per_Read, Id::Max_Nodes_Per_Browse, Id::Namespace_Array})
            reads.push_back({Node_Id::Numeric(id), Attribute::Value});
        // A server that takes fewer reads at once than these is asked one at a
        // time, or it could never be scanned.
        uint32_t batch = static_cast<uint32_t>(reads.size());
        std::vector<Data_Value> values;
        try {
            In_Batches(reads, batch, [&](std::span<const Read_Value_Id> part) {
                std::vector<Data_Value> part_values = Read_Values(part);
                std::move(part_values.begin(), part_values.end(), std::back_inserter(values));
            });
        } catch (const Service_Failure &) {
            // A server that does not tell its limits is scanned with ours.
        }
        auto limit = [&](size_t i) -> uint32_t {
            if (i >= values.size() || Is_Bad(values[i].status) || !values[i].value.Is_Integer())
                return 0;
            return static_cast<uint32_t>(std::min<uint64_t>(values[i].value.integer, UINT32_MAX));
        };
        browse_batch_ =
            Smallest_Set(Default_Browse_Batch, {limit(1), settings_.most_nodes_per_browse});
        read_batch_ = Smallest_Set(Default_Reads, {limit(0), settings_.most_reads_per_request});
        if (values.size() > 2 && !Is_Bad(values[2].status))
            namespaces_ = values[2].value.texts;
    }

    // One Read request; its answer must hold a value for each read.
    std::vector<Data_Value> Read_Values(std::span<const Read_Value_Id> reads)
    {
        const Response response = client_.Call(Id::Read_Request, Id::Read_Response,
                                               [&](Writer &writer) { Write_Read(writer, reads); });
        ++result_.read_requests;
        Reader fields = response.Fields();
        return Read_Read(fields, reads.size());
    }

    // Runs `call` over `items` in batches of at most `batch`, which it halves (and
    // keeps halved) whenever the server asks for smaller requests.
    template <typename Item, typename Call>
    void In_Batches(const std::vector<Item> &items, uint32_t &batch, Call call)
    {
        size_t from = 0;
        while (from < items.size()) {
            const size_t count = std::min<size_t>(batch, items.size() - from);
            try {
                call(std::span<const Item>(items).subspan(from, count));
            } catch (const Connection_Ended &) {
                throw; // nothing more can be asked on this connection
            } catch (const Failure &failure) {
                if (!Asks_For_Less(failure.Status()) || count == 1)
                    throw;
                batch = static_cast<uint32_t>(std::max<size_t>(1, count / 2));
                continue;
            }
            from += count;
        }
    }

    // ------------------------------------------------------------ browsing

    void Browse_All()
    {
        Node root;
        root.id = Node_Id::Numeric(Id::Objects_Folder);
        root.node_class = Node_Class::Object;
        nodes_.push_back(root);
        seen_.emplace(root.id, 0);
        std::deque<uint32_t> queue{0};
        while (!queue.empty()) {
            const size_t take = std::min<size_t>(queue.size(), browse_batch_);
            const std::vector<uint32_t> batch(queue.begin(), queue.begin() + take);
            queue.erase(queue.begin(), queue.begin() + take);
            std::vector<Continuation> continuations;
            In_Batches(batch, browse_batch_, [&](std::span<const uint32_t> part) {
                std::vector<Browse_Description> descriptions;
                for (uint32_t index : part) {
                    Browse_Description description;
                    description.node = nodes_[index].id;
                    description.reference_type = Node_Id::Numeric(Id::Hierarchical_References);
                    description.node_class_mask = Node_Class::Object | Node_Class::Variable;
                    description.result_mask = 0x04; // node class
                    descriptions.push_back(std::move(description));
                }
                const Response response =
                    client_.Call(Id::Browse_Request, Id::Browse_Response, [&](Writer &writer) {
                        Write_Browse(writer, settings_.max_references_per_node, descriptions);
                    });
                ++result_.browse_requests;
                Take_Results(part, response, continuations, queue);
            });
            Follow(continuations, queue);
        }
    }

    // Continuation points are used up at once, so that the server never holds
    // more of them than one batch of nodes.
    void Follow(std::vector<Continuation> &continuations, std::deque<uint32_t> &queue)
    {
        while (!continuations.empty()) {
            const std::vector<Continuation> batch = std::move(continuations);
            continuations.clear();
            In_Batches(batch, browse_batch_, [&](std::span<const Continuation> part) {
                std::vector<Bytes> points;
                std::vector<uint32_t> owners;
                for (const Continuation &continuation : part) {
                    points.push_back(continuation.point);
                    owners.push_back(continuation.node);
                }
                const Response response =
                    client_.Call(Id::Browse_Next_Request, Id::Browse_Next_Response,
                                 [&](Writer &writer) { Write_Browse_Next(writer, false, points); });
                ++result_.browse_requests;
                Take_Results(owners, response, continuations, queue);
            });
        }
    }

    void Take_Results(std::span<const uint32_t> owners, const Response &response,
                      std::vector<Continuation> &continuations, std::deque<uint32_t> &queue)
    {
        Reader fields = response.Fields();
        std::vector<Browse_Result> results = Read_Browse(fields, owners.size());
        for (size_t i = 0; i < results.size(); ++i) {
            const uint32_t owner = owners[i];
            Browse_Result &result = results[i];
            if (result.status == Status::Bad_No_Continuation_Points ||
                result.status == Status::Bad_Continuation_Point_Invalid) {
                // Browsed again later from the start: the references it gives then
                // replace those found so far.
                if (++nodes_[owner].retries > Most_Browse_Retries)
                    throw Failure(result.status,
                                  "the server keeps refusing to continue browsing (" +
                                      Status_Name(result.status) + ")");
                nodes_[owner].children.clear();
                queue.push_back(owner);
                continue;
            }
            if (Is_Bad(result.status))
                continue; // the node went away, or cannot be browsed: it has no children
            for (const Reference_Description &reference : result.references)
                Add_Child(owner, reference, queue);
            if (!result.continuation_point.empty())
                continuations.push_back({owner, std::move(result.continuation_point)});
        }
    }

    void Add_Child(uint32_t parent, const Reference_Description &reference,
                   std::deque<uint32_t> &queue)
    {
        // A node on another server is never followed there.
        if (reference.target.server_index != 0)
            return;
        if (reference.node_class != Node_Class::Object &&
            reference.node_class != Node_Class::Variable)
            return;
        Node_Id id = reference.target.node;
        if (!reference.target.namespace_uri.empty()) {
            const auto found =
                std::find(namespaces_.begin(), namespaces_.end(), reference.target.namespace_uri);
            if (found == namespaces_.end() || found - namespaces_.begin() > 0xFFFF)
                return;
            id.namespace_index = static_cast<uint16_t>(found - namespaces_.begin());
        }
        const auto [place, added] = seen_.emplace(id, static_cast<uint32_t>(nodes_.size()));
        nodes_[parent].children.push_back(place->second);
        if (!added)
            return; // known already: browsed once only
        Node child;
        child.id = std::move(id);
        child.node_class = reference.node_class;
        nodes_.push_back(std::move(child));
        queue.push_back(place->second);
    }

    // Depth first from the Objects folder over every reference found, so that the
    // list reads like the tree and does not depend on how the browsing was batched.
    std::vector<uint32_t> Variables_In_Order() const
    {
        std::vector<uint32_t> variables;
        std::vector<bool> listed(nodes_.size());
        std::vector<uint32_t> stack{0};
        while (!stack.empty()) {
            const uint32_t index = stack.back();
            stack.pop_back();
            if (listed[index])
                continue;
            listed[index] = true;
            if (nodes_[index].node_class == Node_Class::Variable)
                variables.push_back(index);
            const std::vector<uint32_t> &children = nodes_[index].children;
            stack.insert(stack.end(), children.rbegin(), children.rend());
        }
        return variables;
    }

    // ------------------------------------------------------------ attributes

    // The batches count attribute reads, not variables: a server that takes only one
    // or two reads at once is still read in full.
    std::vector<Data_Value> Read_Attributes(const std::vector<uint32_t> &variables)
    {
        std::vector<Read_Value_Id> reads;
        reads.reserve(variables.size() * Attributes_Per_Variable);
        for (uint32_t index : variables)
            for (uint32_t attribute :
                 {Attribute::Display_Name, Attribute::Data_Type, Attribute::Access_Level})
                reads.push_back({nodes_[index].id, attribute});
        std::vector<Data_Value> values;
        values.reserve(reads.size());
        In_Batches(reads, read_batch_, [&](std::span<const Read_Value_Id> part) {
            std::vector<Data_Value> part_values = Read_Values(part);
            std::move(part_values.begin(), part_values.end(), std::back_inserter(values));
        });
        return values;
    }

    static const Node_Id *Data_Type_Of(const std::vector<Data_Value> &values, size_t variable)
    {
        const Data_Value &value = values[variable * Attributes_Per_Variable + 1];
        if (Is_Bad(value.status) || value.value.type != Built_In::NodeId || value.value.is_array)
            return nullptr;
        return &value.value.node;
    }

    // ------------------------------------------------------------ data types

    // Follows every data type up the server's hierarchy to the first type with a
    // code (Duration to Double, an enumeration to Int32) or to the top.
    void Resolve_Types(const std::vector<Data_Value> &values)
    {
        std::vector<Node_Id> wanted;
        for (size_t i = 0; i * Attributes_Per_Variable < values.size(); ++i)
            if (const Node_Id *type = Data_Type_Of(values, i))
                wanted.push_back(*type);
        for (;;) {
            std::vector<Node_Id> ask;
            for (const Node_Id &type : wanted)
                if (!Settle(type) && std::find(ask.begin(), ask.end(), Top_Of(type)) == ask.end())
                    ask.push_back(Top_Of(type));
            if (ask.empty())
                return;
            Ask_Supertypes(ask);
        }
    }

    // The highest type known above `type`.
    Node_Id Top_Of(const Node_Id &type) const
    {
        Node_Id top = type;
        for (int depth = 0; depth < Deepest_Type_Chain; ++depth) {
            const auto found = supertype_.find(top);
            if (found == supertype_.end())
                return top;
            top = found->second;
        }
        return top;
    }

    // Gives `type` its code when its chain is known; false when the server must
    // be asked about the top of the chain first.
    bool Settle(const Node_Id &type)
    {
        if (codes_.contains(type))
            return true;
        Node_Id current = type;
        for (int depth = 0; depth < Deepest_Type_Chain; ++depth) {
            if (const auto known = codes_.find(current); known != codes_.end()) {
                codes_[type] = known->second;
                return true;
            }
            int32_t code = 0;
            switch (Standard_Type(current, code)) {
            case Known::Code:
                codes_[type] = code;
                return true;
            case Known::No_Code:
                codes_[type] = std::nullopt;
                return true;
            case Known::Unknown:
                break;
            }
            const auto up = supertype_.find(current);
            if (up == supertype_.end())
                return false;
            current = up->second;
        }
        codes_[type] = std::nullopt; // a loop
        return true;
    }

    void Ask_Supertypes(const std::vector<Node_Id> &types)
    {
        In_Batches(types, browse_batch_, [&](std::span<const Node_Id> part) {
            std::vector<Browse_Description> descriptions;
            for (const Node_Id &type : part) {
                Browse_Description description;
                description.node = type;
                description.direction = Browse_Direction::Inverse;
                description.reference_type = Node_Id::Numeric(Id::Has_Subtype);
                description.include_subtypes = false;
                descriptions.push_back(std::move(description));
            }
            const Response response =
                client_.Call(Id::Browse_Request, Id::Browse_Response,
                             [&](Writer &writer) { Write_Browse(writer, 1, descriptions); });
            ++result_.browse_requests;
            Reader fields = response.Fields();
            std::vector<Browse_Result> results = Read_Browse(fields, part.size());
            for (size_t i = 0; i < results.size(); ++i) {
                const Browse_Result &result = results[i];
                const bool found = !Is_Bad(result.status) && !result.references.empty() &&
                                   result.references[0].target.server_index == 0 &&
                                   result.references[0].target.namespace_uri.empty();
                if (found)
                    supertype_[part[i]] = result.references[0].target.node;
                else
                    codes_[part[i]] = std::nullopt; // the top of its hierarchy, without a code
                if (!result.continuation_point.empty())
                    client_.Call(Id::Browse_Next_Request, Id::Browse_Next_Response,
                                 [&](Writer &writer) {
                                     Write_Browse_Next(writer, true, {result.continuation_point});
                                 });
            }
        });
    }

    // ------------------------------------------------------------ the list

    void Collect(const std::vector<uint32_t> &variables, const std::vector<Data_Value> &values)
    {
        for (size_t i = 0; i < variables.size(); ++i) {
            const Node_Id *type = Data_Type_Of(values, i);
            const auto code = type ? codes_.find(*type) : codes_.end();
            if (code == codes_.end() || !code->second) {
                ++result_.left_out;
                continue;
            }
            Found_Variable found;
            found.node = nodes_[variables[i]].id;
            found.data_type = *code->second;
            const Data_Value &name = values[i * Attributes_Per_Variable];
            if (!Is_Bad(name.status) && name.value.type == Built_In::LocalizedText)
                found.display_name = name.value.localized.text;
            const Data_Value &access = values[i * Attributes_Per_Variable + 2];
            if (!Is_Bad(access.status) && access.value.Is_Integer())
                found.access_level = static_cast<uint8_t>(access.value.integer & 0x03);
            result_.variables.push_back(std::move(found));
        }
    }

    Client &client_;
    const Scan_Settings &settings_;
    Scan_Result result_;
    uint32_t browse_batch_ = Default_Browse_Batch;
    uint32_t read_batch_ = Default_Reads; // attribute reads
    std::vector<std::string> namespaces_;
    std::vector<Node> nodes_;
    std::unordered_map<Node_Id, uint32_t, Node_Id_Hash> seen_;
    std::unordered_map<Node_Id, Node_Id, Node_Id_Hash> supertype_;
    std::unordered_map<Node_Id, std::optional<int32_t>, Node_Id_Hash> codes_;
};

} // namespace

std::optional<int32_t> Code_Of_Standard_Type(uint32_t id)
{
    // Boolean (i=1) to ByteString (i=15) are the configurator's codes 0 to 14 in the
    // same order; an enumeration travels as an Int32.
    if (id >= 1 && id <= 15)
        return static_cast<int32_t>(id - 1);
    if (id == Id::Enumeration)
        return 5;
    return std::nullopt;
}

Scan_Result Scan_Server(const Scan_Settings &settings)
{
    const Deadline overall = Clock::now() + settings.overall_timeout;
    Client client(settings.client, overall);
    try {
        client.Connect();
        Scanner scanner(client, settings);
        Scan_Result result = scanner.Run();
        client.Set_Phase("closing the session");
        client.Disconnect();
        return result;
    } catch (const Failure &failure) {
        if (failure.Status() != Status::Bad_Timeout || client.Phase() == "connecting")
            throw;
        const auto seconds = [](std::chrono::milliseconds time) {
            return std::to_string((time.count() + 999) / 1000) + " s";
        };
        if (Clock::now() >= overall)
            throw Failure(Status::Bad_Timeout, "the scan did not finish within " +
                                                   seconds(settings.overall_timeout) + " (" +
                                                   client.Phase() + ")");
        throw Failure(Status::Bad_Timeout, "the server did not answer within " +
                                               seconds(settings.client.reply_timeout) + " while " +
                                               client.Phase());
    }
}

} // namespace Ua
