// An OPC UA server on 127.0.0.1 for the tests and benchmarks of the discovery
// library: a known address space of variables of every identifier kind, data type
// and access level, hung below folders, objects of custom types and other variables.
//
//   node ua_test_server.js --pki DIR [--variables N] [--port P] [--log FILE]
//        [--hostname NAME] [--modes none|sign|all] [--strict] [--max-nodes-per-read N]
//        [--max-nodes-per-browse N] [--max-continuation-points N] [--hide-limits]
//
// --modes all offers None and every signing policy in both Sign and SignAndEncrypt.
// --strict trusts only the client certificates in DIR/server/trusted/certs (the
// test puts them there before the start); otherwise every certificate is accepted.
//
// Prints "port P" once it listens; stops when its standard input closes (so it never
// outlives the test that started it) or on SIGTERM. --log appends the name of every
// request the server receives, one a line.
"use strict";

const fs = require("fs");
const net = require("net");
const path = require("path");
// node-opcua-server exports only the server; the other names come from the packages
// it depends on (installed beside it).
const { OPCUAServer } = require("node-opcua-server");
const { OPCUACertificateManager } = require("node-opcua-certificate-manager");
const { MessageSecurityMode } = require("node-opcua-service-secure-channel");
const { SecurityPolicy } = require("node-opcua-secure-channel");
const { DataType, Variant } = require("node-opcua-variant");
const { nodesets } = require("node-opcua-nodesets");

function Options() {
    const options = {
        pki: "",
        variables: 2000,
        port: 0,
        log: "",
        hostname: "127.0.0.1",
        modes: "none",
        maxNodesPerRead: 0,
        maxNodesPerBrowse: 0,
        maxContinuationPoints: 0,
        hideLimits: false,
        strict: false
    };
    const args = process.argv.slice(2);
    for (let i = 0; i < args.length; ++i) {
        const value = () => args[++i];
        switch (args[i]) {
            case "--pki": options.pki = value(); break;
            case "--variables": options.variables = Number(value()); break;
            case "--port": options.port = Number(value()); break;
            case "--log": options.log = value(); break;
            case "--hostname": options.hostname = value(); break;
            case "--modes": options.modes = value(); break;
            case "--max-nodes-per-read": options.maxNodesPerRead = Number(value()); break;
            case "--max-nodes-per-browse": options.maxNodesPerBrowse = Number(value()); break;
            case "--max-continuation-points": options.maxContinuationPoints = Number(value()); break;
            case "--hide-limits": options.hideLimits = true; break;
            case "--strict": options.strict = true; break;
            default: throw new Error("unknown option " + args[i]);
        }
    }
    if (!options.pki) throw new Error("--pki DIR is required");
    return options;
}

function Free_Port() {
    return new Promise((resolve, reject) => {
        const probe = net.createServer();
        probe.on("error", reject);
        probe.listen(0, "127.0.0.1", () => {
            const port = probe.address().port;
            probe.close(() => resolve(port));
        });
    });
}

// Data types in turn: the fifteen the scan knows, subtypes of them (standard and
// custom, two levels deep), an enumeration, and types the scan leaves out.
function Data_Types(ns) {
    const temperature = ns.createDataType({
        browseName: "Temperature", nodeId: "s=DataType.Temperature", isAbstract: false,
        subtypeOf: "Double"
    });
    const level = ns.createDataType({
        browseName: "TankLevel", nodeId: "s=DataType.TankLevel", isAbstract: false,
        subtypeOf: temperature
    });
    const mode = ns.addEnumerationType({
        browseName: "PumpMode", nodeId: "s=DataType.PumpMode",
        enumeration: ["Off", "Manual", "Automatic"]
    });
    return [
        "Boolean", "SByte", "Byte", "Int16", "UInt16", "Int32", "UInt32", "Int64", "UInt64",
        "Float", "Double", "String", "DateTime", "Guid", "ByteString",
        "Duration", "UtcTime", "LocaleId", "Counter", temperature.nodeId, level.nodeId,
        mode.nodeId, "LocalizedText", "NodeId", "BaseDataType", "StatusCode", "Number"
    ];
}

// Access levels in turn: read, write, both, neither, read with history.
const Access_Levels = [1, 2, 3, 0, 5];

function Guid_Of(k) {
    const hex = (k * 2654435761 >>> 0).toString(16).padStart(8, "0");
    const tail = (k.toString(16) + "0a1b2c3d4e5f").slice(0, 12).padStart(12, "0");
    return `${hex}-${(k & 0xffff).toString(16).padStart(4, "0")}-4abc-8def-${tail}`;
}

// Identifier kinds in turn; a few byte strings carry bytes above 0x7F and one a zero.
function Node_Id_Of(k) {
    switch (k % 4) {
        case 0: return `i=${100000 + k}`;
        case 1: return k % 13 === 1 ? `s=Übersicht/Wert ${k} €` : `s=Plant.Var${k}`;
        case 2: return `g=${Guid_Of(k)}`;
        default: {
            // node-opcua tells byte-string identifiers apart by their text form, in
            // which every byte above 0x7F looks the same: the digits keep them apart.
            const bytes = Buffer.concat([Buffer.from([0x56, 0x80 + (k % 100), 0xff]), Buffer.from(String(k))]);
            if (k === 3) bytes[2] = 0; // an identifier no zero-terminated text can carry
            return `b=${bytes.toString("base64")}`;
        }
    }
}

function Display_Name_Of(k) {
    if (k === 7) return "Ωμέγα sensor"; // no Windows-1252 form: shown as "?"
    if (k % 11 === 0) return `Température ${k} °C`;
    return `Var ${k}`;
}

function Build_Address_Space(server, count) {
    const addressSpace = server.engine.addressSpace;
    const ns = addressSpace.getOwnNamespace();
    const objects = addressSpace.rootFolder.objects;
    const types = Data_Types(ns);

    const pumpType = ns.addObjectType({ browseName: "PumpType", nodeId: "s=PumpType" });
    ns.addVariable({
        componentOf: pumpType, browseName: "Speed", dataType: "Double",
        modellingRule: "Mandatory", accessLevel: 3, userAccessLevel: 3
    });
    ns.addVariable({
        componentOf: pumpType, browseName: "Running", dataType: "Boolean",
        modellingRule: "Mandatory", accessLevel: 1, userAccessLevel: 1
    });

    const plant = ns.addFolder(objects, { browseName: "Plant", nodeId: "s=Plant" });
    const favourites = ns.addFolder(objects, { browseName: "Favourites", nodeId: "s=Favourites" });
    const areas = [];
    for (let a = 0; a < 5; ++a) {
        const area = ns.addFolder(plant, { browseName: `Area${a}`, nodeId: `s=Plant.Area${a}` });
        const line = ns.addFolder(area, { browseName: `Line${a}`, nodeId: `s=Plant.Area${a}.Line` });
        areas.push(area, line);
    }

    let made = 0;
    let pump = null;
    let parentVariable = null;
    for (let k = 0; made < count; ++k) {
        // Every 20th slot is a pump: an object of a custom type with two variables.
        if (k % 20 === 19 && count - made >= 2) {
            pump = pumpType.instantiate({ organizedBy: areas[k % areas.length], browseName: `Pump${k}` });
            made += 2;
            continue;
        }
        const options = {
            browseName: `Var${k}`,
            displayName: Display_Name_Of(k),
            nodeId: Node_Id_Of(k),
            dataType: types[k % types.length],
            accessLevel: Access_Levels[k % Access_Levels.length],
            userAccessLevel: Access_Levels[k % Access_Levels.length]
        };
        if (k % 10 === 3 && parentVariable) options.componentOf = parentVariable;
        else if (k % 10 === 6 && pump) options.componentOf = pump;
        else if (k % 10 === 8 && parentVariable) options.propertyOf = parentVariable;
        else options.organizedBy = areas[k % areas.length];
        if (options.propertyOf) options.browseName = `Property${k}`;
        const variable = ns.addVariable(options);
        if (k % 10 === 0) parentVariable = variable;
        // A variable reached by two paths is still one variable.
        if (k % 50 === 5) favourites.addReference({ referenceType: "Organizes", nodeId: variable });
        ++made;
    }
}

async function Main() {
    const options = Options();
    const port = options.port || await Free_Port();
    const serverCertificateManager = new OPCUACertificateManager({
        rootFolder: path.join(options.pki, "server"), automaticallyAcceptUnknownCertificate: !options.strict
    });
    const userCertificateManager = new OPCUACertificateManager({
        rootFolder: path.join(options.pki, "user"), automaticallyAcceptUnknownCertificate: true
    });
    const sign = options.modes === "sign";
    const all = options.modes === "all";
    const operationLimits = {};
    if (options.maxNodesPerRead) operationLimits.maxNodesPerRead = options.maxNodesPerRead;
    if (options.maxNodesPerBrowse) operationLimits.maxNodesPerBrowse = options.maxNodesPerBrowse;
    const server = new OPCUAServer({
        port,
        host: "127.0.0.1",
        hostname: options.hostname,
        nodeset_filename: [nodesets.standard],
        serverCertificateManager,
        userCertificateManager,
        // node-opcua offers user names on its None endpoint only with a policy that
        // encrypts the password, and only when it also serves that policy.
        securityModes: sign ? [MessageSecurityMode.Sign]
            : all ? [MessageSecurityMode.None, MessageSecurityMode.Sign, MessageSecurityMode.SignAndEncrypt]
            : [MessageSecurityMode.None, MessageSecurityMode.SignAndEncrypt],
        securityPolicies: sign ? [SecurityPolicy.Basic256Sha256]
            : all ? [SecurityPolicy.None, SecurityPolicy.Basic128Rsa15, SecurityPolicy.Basic256,
                     SecurityPolicy.Basic256Sha256, SecurityPolicy.Aes128_Sha256_RsaOaep,
                     SecurityPolicy.Aes256_Sha256_RsaPss]
            : [SecurityPolicy.None, SecurityPolicy.Basic256Sha256],
        allowAnonymous: true,
        userManager: { isValidUser: (user, password) => user === "operator" && password === "secret" },
        serverCapabilities: {
            maxBrowseContinuationPoints: options.maxContinuationPoints || undefined,
            operationLimits
        }
    });
    await server.initialize();
    // Every session would add its own diagnostics below the Server object, so that
    // two clients one after the other would not see the same address space.
    const addressSpace = server.engine.addressSpace;
    addressSpace.deleteNode(addressSpace.rootFolder.objects.server.serverDiagnostics.sessionsDiagnosticsSummary);
    Build_Address_Space(server, options.variables);
    if (options.hideLimits) {
        // The server keeps enforcing its limits but no longer tells them.
        for (const id of [11705, 11710]) {
            const node = addressSpace.findNode(`i=${id}`);
            node.bindVariable({ get: () => new Variant({ dataType: DataType.UInt32, value: 0 }) }, true);
        }
    }
    if (options.log) {
        server.on("request", (request) => fs.appendFileSync(options.log, request.constructor.name + "\n"));
    }
    await server.start();
    process.stdout.write(`port ${port}\n`);

    let stopping = false;
    const stop = async () => {
        if (stopping) return;
        stopping = true;
        await server.shutdown(0);
        process.exit(0);
    };
    process.stdin.on("end", stop);
    process.stdin.on("close", stop);
    process.stdin.resume();
    process.on("SIGTERM", stop);
}

Main().catch((error) => {
    process.stderr.write(String(error && error.stack || error) + "\n");
    process.exit(1);
});
