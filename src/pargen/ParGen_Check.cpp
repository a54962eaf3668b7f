/*
 * Checks the dialog's values before saving by running a fixed table of range checks in order and
 * reporting the first failure's text number. It also decides, from the version-3 settings, how
 * many SNMP agent rows the dialog shows.
 */
#include "ParGen_Check.h"

#include "ParGen_Keys.h"
#include "common/Conversions.h"

namespace ParGen_Check {

namespace {

using namespace ParGen_Keys;

// One check covers key_count consecutive keys starting at first_key, each required to lie within
// low..high inclusive. A failing key i reports text first_text + i.
struct Step
{
    int first_key;
    int key_count;
    int low;
    int high;
    int first_text;
    int enable_key; // -1: always checked
};

// In the order the checks run; each key of a step has its own text.
constexpr Step Steps[] = {
    {OPC_UA_Client_IP1, 4, 0, 255, 806, -1},
    {OPC_UA_Client_SM1, 4, 0, 255, 810, -1},
    {OPC_UA_Client_GAT1, 4, 0, 255, 814, OPC_UA_Client_EN_GAT},
    {OPC_UA_Client_DNS1, 4, 0, 255, 961, OPC_UA_Client_EN_DNS},
    {NTP_Poll_Time, 1, 0, 10000000, 925, -1},
    {SNMP_Agent_IP1, 4, 0, 255, 943, -1},
    {SNMP_Agent_SM1, 4, 0, 255, 947, -1},
    {SNMP_Agent_GAT1, 4, 0, 255, 951, SNMP_Agent_EN_GAT},
};

} // namespace

std::optional<int> First_Failure(const ParGen_File::Values &values)
{
    for (const Step &step : Steps) {
        // A step with an enable key is skipped unless that flag is exactly "1".
        if (step.enable_key >= 0 && values.value(step.enable_key) != QLatin1String("1"))
            continue;
        for (int i = 0; i < step.key_count; ++i) {
            // The fallback -1 is below every step's low bound of 0, so a key that gives it fails.
            // For example, a bad OPC_UA_Client_SM3 (i = 2) returns 810 + 2 = 812.
            const int32_t value = Conversions::Str_To_Int(values.value(step.first_key + i), -1);
            if (value < step.low || value > step.high)
                return step.first_text + i;
        }
    }
    return std::nullopt;
}

SNMP_Agent_Rows Shown_SNMP_Agent_Rows(bool version3, const QString &security_level)
{
    if (!version3)
        return SNMP_Agent_Rows::Versions;
    // Level 1 adds the authority row and level 2 adds both; any other result, 0 included, shows
    // only user and level.
    switch (Conversions::Get_SNMP_Security_Level(security_level)) {
    case 1:
        return SNMP_Agent_Rows::Authority;
    case 2:
        return SNMP_Agent_Rows::Privacy;
    default:
        return SNMP_Agent_Rows::Security_Level;
    }
}

} // namespace ParGen_Check
