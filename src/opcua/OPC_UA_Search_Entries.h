#pragma once

// What a discovery library keeps of its last scan until the next one: the records it
// hands out and the texts they point at, and why it found nothing. Shared by the
// discovery library and its development stand-in.
#include "OPC_UA_Search.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

struct OPC_UA_Search_Entry
{
    opcua_structure record{};
    std::string identifier; // the text of a String or ByteString identifier
    std::string display_name;
};

class OPC_UA_Search_Entries
{
public:
    void Clear()
    {
        entries_.clear();
        last_error_.clear();
    }
    void Add(OPC_UA_Search_Entry entry) { entries_.push_back(std::move(entry)); }
    size_t Size() const { return entries_.size(); }
    // Nothing found, and why.
    int32_t Fail(std::string reason)
    {
        entries_.clear();
        last_error_ = std::move(reason);
        return 0;
    }

    // Points the records at their texts, now that the list no longer moves; gives
    // the count.
    int32_t Publish()
    {
        for (OPC_UA_Search_Entry &entry : entries_) {
            opcua_structure &record = entry.record;
            const auto length = static_cast<int32_t>(entry.identifier.size());
            if (record.identifierType == 3) {
                record.stringname = entry.identifier.c_str();
                record.stringLength = length;
            } else if (record.identifierType == 5) {
                record.byteString = entry.identifier.c_str();
                record.byteStringLength = length;
            }
            record.displayName = entry.display_name.c_str();
            record.displayNameLength = static_cast<int32_t>(entry.display_name.size());
        }
        return static_cast<int32_t>(entries_.size());
    }

    int32_t Return_Variable(opcua_structure *record, int32_t index) const
    {
        if (!record || index < 0 || static_cast<size_t>(index) >= entries_.size())
            return 0;
        std::memcpy(record, &entries_[static_cast<size_t>(index)].record, sizeof *record);
        return 1;
    }

    const char *Last_Error() const { return last_error_.c_str(); }

private:
    std::vector<OPC_UA_Search_Entry> entries_;
    std::string last_error_;
};
