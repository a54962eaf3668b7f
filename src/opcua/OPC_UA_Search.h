/*
 * The interface between the configurator and an OPC UA discovery library named
 * OPC_UA_Search (libOPC_UA_Search.so, OPC_UA_Search.dll, ...). The configurator
 * loads the library at run time and calls, in this order and never at the same
 * time from two threads:
 *   count = opcua_client_begin(server);            connects, browses, returns the count
 *   opcua_return_variable(&record, i);             for i = 0 .. count - 1, in order
 *   opcua_last_error();                            optional: why the count is 0
 *
 * Layout. On a 32-bit platform the records are exactly the packed layouts the
 * devices' tools have always exchanged: opcua_server_to_discover 32 bytes,
 * opcua_structure 56 bytes, every field at its fixed offset, little-endian. On a
 * 64-bit platform the fields keep their order and types, but pointers take 8 bytes
 * and the compiler aligns them, so the offsets and sizes differ; both sides of the
 * interface are compiled from this header, so they always agree. The static
 * assertions below pin the 32-bit layout where it applies.
 *
 * Texts are zero-terminated 8-bit texts in Windows-1252. The texts the configurator
 * passes stay valid until opcua_client_begin returns; the texts a library returns
 * belong to it and must stay readable until the next opcua_client_begin (the
 * configurator copies them as soon as opcua_return_variable returns).
 */
#ifndef OPC_UA_SEARCH_H
#define OPC_UA_SEARCH_H

#include <stdint.h>

#if defined(_WIN32)
#define OPC_UA_SEARCH_CALL __cdecl
#define OPC_UA_SEARCH_EXPORT __declspec(dllexport)
#else
#define OPC_UA_SEARCH_CALL
#define OPC_UA_SEARCH_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The server to browse, filled by the configurator. */
typedef struct opcua_server_to_discover
{
    const char *server_address;
    int32_t user_pass_auth_flag; /* 0 anonymous, 1 user name and password, 2 certificate */
    const char *username;
    const char *password;
    const char *cert;        /* PEM text, as pasted into the server dialog */
    const char *priv_key;    /* PEM text */
    int32_t security_type;   /* 0 None, 1 Sign, 2 Sign and Encrypt */
    int32_t security_policy; /* 0 None, 1 Basic128Rsa15, 2 Basic256, 3 Basic256Sha256,
                                4 Aes128_Sha256_RsaOaep, 5 Aes256_Sha256_RsaPss */
} opcua_server_to_discover;

/* One variable found, filled completely by the library. */
typedef struct opcua_structure
{
    uint16_t nameSpaceIndex;
    uint16_t identifierType; /* 0 Numeric, 3 String, 4 Guid, 5 ByteString */
    uint32_t numeric;        /* identifierType 0 */
    const char *stringname;  /* identifierType 3 */
    int32_t stringLength;
    uint32_t guide1; /* identifierType 4: the GUID in its text order */
    uint16_t guide2;
    uint16_t guide3;
    uint8_t guide4[8];
    const char *byteString; /* identifierType 5, as text */
    int32_t byteStringLength;
    const char *displayName;
    int32_t displayNameLength;
    int32_t dataType;    /* 0 Boolean .. 14 ByteString, in the configurator's order */
    uint8_t accessLevel; /* bit 0: readable; bit 1: writable */
    uint8_t spare[3];
} opcua_structure;

#if UINTPTR_MAX == 0xFFFFFFFFu
#ifdef __cplusplus
static_assert(sizeof(opcua_server_to_discover) == 32, "32-bit layout of the server record");
static_assert(sizeof(opcua_structure) == 56, "32-bit layout of the variable record");
#else
_Static_assert(sizeof(opcua_server_to_discover) == 32, "32-bit layout of the server record");
_Static_assert(sizeof(opcua_structure) == 56, "32-bit layout of the variable record");
#endif
#endif

typedef int32_t(OPC_UA_SEARCH_CALL *opcua_client_begin_function)(opcua_server_to_discover server);
typedef int32_t(OPC_UA_SEARCH_CALL *opcua_return_variable_function)(opcua_structure *record,
                                                                    int32_t index);
/* Optional: why the last opcua_client_begin found nothing, or an empty text. */
typedef const char *(OPC_UA_SEARCH_CALL *opcua_last_error_function)(void);

/* A library defines these; the configurator finds them by name at run time. */
#ifdef OPC_UA_SEARCH_LIBRARY
OPC_UA_SEARCH_EXPORT int32_t OPC_UA_SEARCH_CALL opcua_client_begin(opcua_server_to_discover server);
OPC_UA_SEARCH_EXPORT int32_t OPC_UA_SEARCH_CALL opcua_return_variable(opcua_structure *record,
                                                                      int32_t index);
OPC_UA_SEARCH_EXPORT const char *OPC_UA_SEARCH_CALL opcua_last_error(void);
#endif

#ifdef __cplusplus
}
#endif

#endif
