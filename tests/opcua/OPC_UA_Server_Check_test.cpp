/*
 * Checks that Controlla_Dati returns the code for the first rule a set of connection fields
 * breaks, or nothing when they all pass. Each case starts from one valid configuration and changes
 * only what it names.
 */
#include "opcua/OPC_UA_Server_Check.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

using OPC_UA_Server_Check::Controlla_Dati;
using OPC_UA_Server_Check::Fields;

TEST(OPC_UA_Server_Check, FirstFailingCheckInOrder)
{
    // Only the address is set and every other field keeps its default. The first case shows that
    // this passes as anonymous access.
    const Fields good{.address = "opc.tcp://127.0.0.1:4840"};
    struct Case
    {
        const char *name;
        Fields fields;
        std::optional<int> text;
    };
    // Copies the good fields and applies one change to the copy. Comma operators let a single
    // lambda set several fields.
    auto with = [&](auto change) {
        Fields fields = good;
        change(fields);
        return fields;
    };
    // Authorization 1 needs a user and a password that are not blank, and 2 needs a certificate
    // and a private key. Security type 1 or 2 needs a security policy set. Blank fields that the
    // chosen authorization does not use are never checked.
    const QList<Case> cases{
        {"anonymous", good, std::nullopt},
        {"blank address", with([](Fields &f) { f.address = "  "; }), 1428},
        {"user of blanks", with([](Fields &f) { f.authorization = 1, f.user = " "; }), 1429},
        {"password of blanks",
         with([](Fields &f) { f.authorization = 1, f.user = "u", f.password = " "; }), 1430},
        {"user and password",
         with([](Fields &f) { f.authorization = 1, f.user = "u", f.password = "p"; }),
         std::nullopt},
        {"no certificate", with([](Fields &f) { f.authorization = 2; }), 1431},
        {"no private key", with([](Fields &f) { f.authorization = 2, f.certificate = "c"; }), 1432},
        {"certificate without user",
         with([](Fields &f) { f.authorization = 2, f.certificate = "c", f.private_key = "k"; }),
         std::nullopt},
        {"anonymous ignores the user", with([](Fields &f) { f.user = ""; }), std::nullopt},
        {"sign without policy", with([](Fields &f) { f.security_type = 1; }), 1433},
        {"encrypt without policy", with([](Fields &f) { f.security_type = 2; }), 1433},
        {"sign with policy", with([](Fields &f) { f.security_type = 1, f.security_policy = 3; }),
         std::nullopt},
    };
    // The optional code itself is compared, so a case that expects nothing fails if any code comes
    // back. The case name labels each failure.
    for (const Case &c : cases)
        EXPECT_EQ(Controlla_Dati(c.fields), c.text) << c.name;
}

} // namespace
