// The http_* builtins' requests: each starts only for a web address (the
// scheme matched as written) and answers the id its HTTP event will carry,
// else -1 with nothing started.
#pragma once

bool Http_IsWebUrl(const char* url);
int Http_ScriptGet(const char* url);
// A null body is sent as the empty text.
int Http_ScriptPostString(const char* url, const char* body);
// The reply goes to the save area's file of that name; a name the save area
// refuses starts nothing.
int Http_ScriptGetFile(const char* url, const char* name);
