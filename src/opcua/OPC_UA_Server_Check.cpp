/*
 * Runs the server dialog's checks in a fixed order and returns the text number of the first that
 * fails: the address, then the credentials the chosen authorization needs, then the policy a
 * secured channel needs.
 */
#include "OPC_UA_Server_Check.h"

namespace OPC_UA_Server_Check {

std::optional<int> Controlla_Dati(const Fields &fields)
{
    if (fields.address.trimmed().isEmpty())
        return 1428;
    if (fields.authorization == 1) {
        if (fields.user.trimmed().isEmpty())
            return 1429;
        if (fields.password.trimmed().isEmpty())
            return 1430;
    }
    if (fields.authorization == 2) {
        if (fields.certificate.trimmed().isEmpty())
            return 1431;
        if (fields.private_key.trimmed().isEmpty())
            return 1432;
    }
    // A signed or encrypted channel needs a policy that says how.
    if (fields.security_type != 0 && fields.security_policy == 0)
        return 1433;
    return std::nullopt;
}

} // namespace OPC_UA_Server_Check
