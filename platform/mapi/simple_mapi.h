// Simple MAPI as the viewer calls it: the message and attachment records
// of MAPISendMail and its answers, with the platform's layout (ULONG is 32
// bits, the handles pointer-sized), for the mail command and for our
// stand-in of the platform's MAPI32.DLL.
#pragma once

#include <cstdint>

struct MapiRecipDesc;

struct MapiFileDesc {
    uint32_t ulReserved;
    uint32_t flFlags;
    uint32_t nPosition;  // 0xFFFFFFFF: not placed in the text
    char* lpszPathName;  // the file to attach
    char* lpszFileName;  // the name the receiver sees
    void* lpFileType;
};

struct MapiMessage {
    uint32_t ulReserved;
    char* lpszSubject;
    char* lpszNoteText;
    char* lpszMessageType;
    char* lpszDateReceived;
    char* lpszConversationID;
    uint32_t flFlags;
    MapiRecipDesc* lpOriginator;
    uint32_t nRecipCount;
    MapiRecipDesc* lpRecips;
    uint32_t nFileCount;
    MapiFileDesc* lpFiles;
};

constexpr uint32_t MapiLogonUi = 0x00000001;  // MAPI_LOGON_UI
constexpr uint32_t MapiDialog = 0x00000008;   // MAPI_DIALOG
constexpr uint32_t MapiSuccess = 0;           // SUCCESS_SUCCESS
constexpr uint32_t MapiUserAbort = 1;         // MAPI_USER_ABORT

// MAPISendMail(session, interface parent, message, flags, reserved).
using MapiSendMailFunction = uint32_t(__stdcall*)(uintptr_t, uintptr_t, MapiMessage*, uint32_t, uint32_t);
