// Captures the seed corpus of the fuzz targets from a running server: what it sends
// during three scans (anonymous; with a user name, whose password is encrypted with
// the server's certificate; with continuation points and small batches).
//
//   opcua_fuzz_capture opc.tcp://127.0.0.1:PORT DIRECTORY
#include "Ua_Scan.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace {

void Write(const std::filesystem::path &path, const Ua::Bytes &bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: opcua_fuzz_capture opc.tcp://host:port DIRECTORY\n", stderr);
        return 2;
    }
    const std::filesystem::path directory = argv[2];
    struct Capture
    {
        const char *name;
        uint8_t flags; // the scan target's first byte: 1 user name, 2 continuation points
    };
    std::map<uint32_t, int> responses_of_type;
    std::set<Ua::Bytes> kept;
    for (const Capture capture :
         {Capture{"anonymous", 0}, Capture{"user", 1}, Capture{"continuations", 2}}) {
        Ua::Scan_Settings settings;
        settings.client.address = argv[1];
        if (capture.flags & 1) {
            settings.client.identity = Ua::Identity::User_Name;
            settings.client.user_name = "operator";
            settings.client.password = "secret";
        }
        if (capture.flags & 2) {
            settings.max_references_per_node = 2;
            settings.most_nodes_per_browse = 8;
            settings.most_reads_per_request = 30;
        }
        Ua::Bytes stream{capture.flags};
        Ua::Bytes first_chunks;
        int chunks = 0;
        settings.client.on_chunk = [&](const Ua::Chunk &chunk) {
            stream.insert(stream.end(), chunk.bytes.begin(), chunk.bytes.end());
            if (++chunks <= 4)
                first_chunks.insert(first_chunks.end(), chunk.bytes.begin(), chunk.bytes.end());
        };
        settings.client.on_response = [&](const Ua::Bytes &body) {
            const Ua::Response response = Ua::Decode_Response(body);
            // A few small, different ones of each type: the fuzzer makes the rest.
            if (body.size() <= 16384 && kept.insert(body).second &&
                responses_of_type[response.type]++ < 3)
                Write(directory / "fuzz_ua_response" /
                          (std::to_string(response.type) + "-" +
                           std::to_string(responses_of_type[response.type])),
                      body);
        };
        try {
            const Ua::Scan_Result result = Ua::Scan_Server(settings);
            std::printf("%s: %zu variables, %zu bytes\n", capture.name, result.variables.size(),
                        stream.size());
        } catch (const Ua::Failure &failure) {
            std::fprintf(stderr, "%s: %s\n", capture.name, failure.what());
            return 1;
        }
        Write(directory / "fuzz_ua_scan" / (std::string("scan-") + capture.name), stream);
        Write(directory / "fuzz_ua_chunks" / (std::string("first-chunks-") + capture.name),
              first_chunks);
    }
    return 0;
}
