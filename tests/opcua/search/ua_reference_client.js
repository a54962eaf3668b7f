// The reference the discovery library is held to: node-opcua's own client browses
// the same server by the same rules and prints every variable it would offer.
//
//   node ua_reference_client.js --pki DIR --url opc.tcp://127.0.0.1:P --out FILE
//        [--user U --password W] [--mode None|Sign|SignAndEncrypt --policy NAME]
//
// The rules: every hierarchical reference (subtypes included, forward) from the
// Objects folder, into objects and variables alike, each node once; for each
// variable its display name, data type and access level; the data type resolved to
// its built-in type through the server's type hierarchy (enumerations are Int32);
// variables of other types are left out. One line per variable, tab-separated:
//   namespace, kind (N/S/G/B), identifier (hex bytes for B), data type code, access
//   level (bits 0 and 1), display name
"use strict";

const fs = require("fs");
const path = require("path");
const {
    OPCUAClient,
    MessageSecurityMode,
    SecurityPolicy,
    AttributeIds,
    BrowseDirection,
    NodeClass,
    ReferenceTypeIds,
    UserTokenType,
    browseAll,
    findBasicDataType
} = require("node-opcua-client");
const { OPCUACertificateManager } = require("node-opcua-certificate-manager");
const { NodeIdType } = require("node-opcua-nodeid");

function Options() {
    const options = { pki: "", url: "", out: "", user: "", password: "", mode: "None", policy: "None" };
    const args = process.argv.slice(2);
    for (let i = 0; i < args.length; i += 2) {
        const key = args[i].replace(/^--/, "");
        if (!(key in options)) throw new Error("unknown option " + args[i]);
        options[key] = args[i + 1];
    }
    if (!options.pki || !options.url || !options.out) throw new Error("--pki, --url and --out are required");
    return options;
}

function Identifier(nodeId) {
    switch (nodeId.identifierType) {
        case NodeIdType.NUMERIC: return ["N", String(nodeId.value)];
        case NodeIdType.STRING: return ["S", nodeId.value];
        case NodeIdType.GUID: return ["G", nodeId.value.toUpperCase()];
        default: return ["B", Buffer.from(nodeId.value || []).toString("hex")];
    }
}

function Key(nodeId) {
    return nodeId.toString();
}

async function Read_In_Batches(session, nodesToRead, batch) {
    const values = [];
    for (let i = 0; i < nodesToRead.length; i += batch) {
        values.push(...await session.read(nodesToRead.slice(i, i + batch)));
    }
    return values;
}

async function Main() {
    const options = Options();
    const clientCertificateManager = new OPCUACertificateManager({
        rootFolder: path.join(options.pki, "client"), automaticallyAcceptUnknownCertificate: true
    });
    const client = OPCUAClient.create({
        applicationName: "reference",
        clientCertificateManager,
        securityMode: MessageSecurityMode[options.mode],
        securityPolicy: SecurityPolicy[options.policy],
        endpointMustExist: false,
        connectionStrategy: { maxRetry: 0 }
    });
    await client.connect(options.url);
    const identity = options.user
        ? { type: UserTokenType.UserName, userName: options.user, password: options.password }
        : { type: UserTokenType.Anonymous };
    const session = await client.createSession(identity);

    const seen = new Set(["i=85"]);
    const variables = [];
    let level = [{ nodeId: "i=85" }];
    while (level.length) {
        const results = await browseAll(session, level.map((node) => ({
            nodeId: node.nodeId,
            browseDirection: BrowseDirection.Forward,
            referenceTypeId: ReferenceTypeIds.HierarchicalReferences,
            includeSubtypes: true,
            nodeClassMask: NodeClass.Object | NodeClass.Variable,
            resultMask: 0x3f
        })));
        const next = [];
        for (const result of results) {
            for (const reference of result.references || []) {
                if (reference.nodeId.serverIndex) continue;
                const key = Key(reference.nodeId);
                if (seen.has(key)) continue;
                seen.add(key);
                next.push({ nodeId: reference.nodeId });
                if (reference.nodeClass === NodeClass.Variable) variables.push(reference.nodeId);
            }
        }
        level = next;
    }

    const attributes = [AttributeIds.DisplayName, AttributeIds.DataType, AttributeIds.AccessLevel];
    const nodesToRead = [];
    for (const nodeId of variables) {
        for (const attributeId of attributes) nodesToRead.push({ nodeId, attributeId });
    }
    const values = await Read_In_Batches(session, nodesToRead, 3000);

    const basic = new Map();
    const lines = [];
    for (let i = 0; i < variables.length; ++i) {
        const [name, dataType, access] = values.slice(3 * i, 3 * i + 3);
        if (!dataType.statusCode.isGood()) continue;
        const typeKey = dataType.value.value.toString();
        if (!basic.has(typeKey)) {
            basic.set(typeKey, await findBasicDataType(session, dataType.value.value).catch(() => 0));
        }
        const code = basic.get(typeKey) - 1; // Boolean (1) .. ByteString (15) give 0 .. 14
        if (code < 0 || code > 14) continue;
        const [kind, identifier] = Identifier(variables[i]);
        const displayName = name.statusCode.isGood() ? (name.value.value.text || "") : "";
        const accessLevel = access.statusCode.isGood() ? (access.value.value & 3) : 0;
        lines.push([variables[i].namespace, kind, identifier, code, accessLevel, displayName].join("\t"));
    }
    // node-opcua logs to standard output, so the list goes to a file of its own.
    fs.writeFileSync(options.out, lines.join("\n") + (lines.length ? "\n" : ""));
    await session.close();
    await client.disconnect();
}

Main().catch((error) => {
    process.stderr.write(String(error && error.stack || error) + "\n");
    process.exit(1);
});
