// Ids of the game's short texts (the string table's nID) and the kinds of message box.
#pragma once

enum class eString {
    EXIT_GAME = 100,
    SERVICE_LOGIN = 101,
    NEW_APK = 102,
    TRY_FAIL = 103,
    REVIEW_TITLE = 200,
    REVIEW_TEXT = 201,
    REVIEW_THANK = 202,
    REVIEW_RATE_BTN = 203,
    ASK_BUY = 300,
    NOT_ENOUGH_GOLD = 301,
    BUTTON_OK = 900,
    BUTTON_CANCEL = 901,
    BUTTON_EXIT = 902,
    BUTTON_RETRY = 903,
};

enum class MsgType { MB_OK = 0, MB_OK_CANCEL = 1, MB_EXIT = 2, MB_RETRY = 3, MB_SELECT = 4 };
