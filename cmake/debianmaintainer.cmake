# The maintainer of the Debian packages, read when they are made: DEBFULLNAME and
# DEBEMAIL (DEBEMAIL may hold "Name <address>" alone), else a default that says
# they are unset and is no address anyone could own.
set(fileopen_name "$ENV{DEBFULLNAME}")
set(fileopen_email "$ENV{DEBEMAIL}")
if(fileopen_name STREQUAL "" AND fileopen_email MATCHES "^(.+) <(.+)>$")
    set(fileopen_name "${CMAKE_MATCH_1}")
    set(fileopen_email "${CMAKE_MATCH_2}")
endif()
if(fileopen_email MATCHES "<(.+)>")
    set(fileopen_email "${CMAKE_MATCH_1}")
endif()
if(fileopen_name STREQUAL "")
    set(fileopen_name "fileopen local build")
endif()
if(fileopen_email STREQUAL "")
    set(fileopen_email "debemail-not-set@example.invalid")
endif()
set(FILEOPEN_MAINTAINER "${fileopen_name} <${fileopen_email}>")
