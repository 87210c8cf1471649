# Installation: the programs, the shared library libfileopen.so.1 and the static
# libfileopen.a with their public headers (exactly include/fileopen/ and
# version.h), the man pages, a CMake package configuration (find_package(fileopen):
# fileopen::fileopen, the shared library, and fileopen::fileopen_static) and
# fileopen.pc and fileopen-static.pc for pkg-config. And the Debian packages
# fileopen, libfileopen1 and libfileopen-dev (make package).
#
# Components: "programs" and "manpages" (the programs and their man pages),
# "libraries" (the shared library and its SONAME link), "development" (the link
# libfileopen.so, the static library, headers, CMake and pkg-config files). The
# Debian packages take "programs", "libraries" and "development" with the files
# Debian wants beside them (compressed man pages, copyright, changelog, the shared
# library's symbols, shlibs and ldconfig trigger), which a plain install leaves out.

# Installed programs and library carry no debug information unless it is asked
# for, or the build type was chosen for debugging.
option(FILEOPEN_KEEP_DEBUG "Install the programs and the library with debug information" OFF)
set(FILEOPEN_STRIP_INSTALL ON)
if(FILEOPEN_KEEP_DEBUG OR (FILEOPEN_BUILD_TYPE_CHOSEN AND CMAKE_BUILD_TYPE MATCHES "^(Debug|RelWithDebInfo)$"))
    set(FILEOPEN_STRIP_INSTALL OFF)
endif()

include(CMakePackageConfigHelpers)
set(FILEOPEN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/fileopen)
set(FILEOPEN_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS fileopen doscmd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(FILES docs/fileopen.1 docs/doscmd.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT manpages)

# Shell completion for both programs, where each shell looks under the prefix:
# bash-completion and fish in the data directories of XDG_DATA_DIRS, zsh in
# site-functions (a component of its own, which no package takes). The Debian
# package puts zsh's into vendor-completions instead, where Debian's zsh looks.
foreach(program fileopen doscmd)
    set(completions ${PROJECT_SOURCE_DIR}/packaging/completions)
    install(FILES ${completions}/${program}.bash RENAME ${program}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions COMPONENT programs)
    install(FILES ${completions}/${program}.fish
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/fish/vendor_completions.d COMPONENT programs)
    install(FILES ${completions}/_${program} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zsh/site-functions
            COMPONENT zsh-site-functions)
    install(FILES ${completions}/_${program}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions
            COMPONENT programs-debian EXCLUDE_FROM_ALL)
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/fileopen DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/include/fileopen/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/fileopen COMPONENT development)
install(TARGETS fileopen_shared fileopen_lib EXPORT fileopenTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries
                NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(EXPORT fileopenTargets NAMESPACE fileopen:: DESTINATION ${FILEOPEN_INSTALL_CMAKEDIR}
        COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/fileopenConfig.cmake.in
    ${PROJECT_BINARY_DIR}/fileopenConfig.cmake
    INSTALL_DESTINATION ${FILEOPEN_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/fileopenConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/fileopenConfig.cmake ${PROJECT_BINARY_DIR}/fileopenConfigVersion.cmake
        DESTINATION ${FILEOPEN_INSTALL_CMAKEDIR} COMPONENT development)
# fileopen.pc finds its prefix from where it lies, so a staged install works too.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(FILEOPEN_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH FILEOPEN_PC_PREFIX "/${FILEOPEN_INSTALL_PKGCONFIGDIR}" "/")
    string(REGEX REPLACE "/$" "" FILEOPEN_PC_PREFIX "${FILEOPEN_PC_PREFIX}")
endif()
# What the static library links besides, as the linker is told it (the curses
# form library, which FindCurses adds, is not used).
set(FILEOPEN_CURSES_LINKED ${CURSES_LIBRARIES})
if(CURSES_FORM_LIBRARY)
    list(REMOVE_ITEM FILEOPEN_CURSES_LINKED ${CURSES_FORM_LIBRARY})
endif()
set(FILEOPEN_PC_STATIC_LIBS)
foreach(library IN LISTS FILEOPEN_CURSES_LINKED)
    get_filename_component(name "${library}" NAME_WE)
    string(REGEX REPLACE "^lib" "-l" name "${name}")
    list(APPEND FILEOPEN_PC_STATIC_LIBS "${name}")
endforeach()
list(APPEND FILEOPEN_PC_STATIC_LIBS -pthread)
list(JOIN FILEOPEN_PC_STATIC_LIBS " " FILEOPEN_PC_STATIC_LIBS)
foreach(pc fileopen fileopen-static)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${FILEOPEN_INSTALL_PKGCONFIGDIR}
            COMPONENT development)
endforeach()

# Stripping after the files are in place: programs of all symbols, the library of
# its debug information, as Debian's packaging tools do. CPack strips whatever the
# build keeps (CMAKE_INSTALL_DO_STRIP), so the packages never hold debug information.
set(FILEOPEN_STRIP_SECTIONS --remove-section=.comment --remove-section=.note)
install(CODE "
    set(fileopen_strip ${FILEOPEN_STRIP_INSTALL})
    if(fileopen_strip OR CMAKE_INSTALL_DO_STRIP)
        foreach(program fileopen doscmd)
            execute_process(COMMAND \"${CMAKE_STRIP}\" ${FILEOPEN_STRIP_SECTIONS}
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()" COMPONENT programs)
install(CODE "
    set(fileopen_strip ${FILEOPEN_STRIP_INSTALL})
    if(fileopen_strip OR CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded ${FILEOPEN_STRIP_SECTIONS}
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:fileopen_shared>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT libraries)
install(CODE "
    set(fileopen_strip ${FILEOPEN_STRIP_INSTALL})
    if(fileopen_strip OR CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --enable-deterministic-archives
            ${FILEOPEN_STRIP_SECTIONS}
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:fileopen_lib>\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT development)

# Compressed man pages, made as Debian makes them (gzip -9n).
set(FILEOPEN_DEBIAN_DIR ${PROJECT_BINARY_DIR}/debian)
set(FILEOPEN_COMPRESSED)
foreach(page fileopen.1 doscmd.1)
    add_custom_command(OUTPUT ${FILEOPEN_DEBIAN_DIR}/${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${FILEOPEN_DEBIAN_DIR}
        COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/docs/${page} > ${FILEOPEN_DEBIAN_DIR}/${page}.gz
        DEPENDS ${PROJECT_SOURCE_DIR}/docs/${page} VERBATIM)
    list(APPEND FILEOPEN_COMPRESSED ${FILEOPEN_DEBIAN_DIR}/${page}.gz)
endforeach()
add_custom_target(fileopen_debian_files ALL DEPENDS ${FILEOPEN_COMPRESSED})
install(FILES ${FILEOPEN_COMPRESSED} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT programs-debian EXCLUDE_FROM_ALL)

# Each package's copyright and changelog; the changelog is signed by the
# maintainer of the packages being made (cmake/debianmaintainer.cmake).
foreach(package fileopen libfileopen1 libfileopen-dev)
    set(component development-debian)
    if(package STREQUAL fileopen)
        set(component programs-debian)
    elseif(package STREQUAL libfileopen1)
        set(component libraries-debian)
    endif()
    set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${docdir}
            COMPONENT ${component} EXCLUDE_FROM_ALL)
    install(CODE "
        set(PROJECT_VERSION ${PROJECT_VERSION})
        include(${PROJECT_SOURCE_DIR}/cmake/debianmaintainer.cmake)
        set(staged ${FILEOPEN_DEBIAN_DIR}/${package})
        configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in \${staged}/changelog @ONLY)
        execute_process(COMMAND gzip -9nc \${staged}/changelog
            OUTPUT_FILE \${staged}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
        file(INSTALL \${staged}/changelog.gz DESTINATION \${CMAKE_INSTALL_PREFIX}/${docdir}
             PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)"
        COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/fileopen
        COMPONENT programs-debian EXCLUDE_FROM_ALL)
install(FILES examples/choose.cpp examples/twodialogs.cpp examples/choose.c examples/choose.py
        examples/CMakeLists.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libfileopen-dev/examples
        COMPONENT development-debian EXCLUDE_FROM_ALL)

# The control files of libfileopen1 beside its files: the ldconfig trigger, shlibs,
# and the symbols file that dpkg-gensymbols makes from packaging/libfileopen1.symbols
# and the library itself (the packaging test holds the two to each other; without
# dpkg-gensymbols the package has shlibs alone).
set(FILEOPEN_LIBS_CONTROL ${FILEOPEN_DEBIAN_DIR}/libfileopen1-control)
file(MAKE_DIRECTORY ${FILEOPEN_LIBS_CONTROL})
file(WRITE ${FILEOPEN_LIBS_CONTROL}/triggers "activate-noawait ldconfig\n")
file(WRITE ${FILEOPEN_LIBS_CONTROL}/shlibs
     "libfileopen ${PROJECT_VERSION_MAJOR} libfileopen1 (>= ${PROJECT_VERSION})\n")
set(CPACK_DEBIAN_LIBS_PACKAGE_CONTROL_EXTRA ${FILEOPEN_LIBS_CONTROL}/triggers
    ${FILEOPEN_LIBS_CONTROL}/shlibs)
find_program(FILEOPEN_DPKG_GENSYMBOLS dpkg-gensymbols)
if(FILEOPEN_DPKG_GENSYMBOLS)
    install(CODE "
        execute_process(COMMAND \"${FILEOPEN_DPKG_GENSYMBOLS}\" -plibfileopen1 -v${PROJECT_VERSION}
            -I${PROJECT_SOURCE_DIR}/packaging/libfileopen1.symbols
            -e\"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:fileopen_shared>\"
            -O${FILEOPEN_LIBS_CONTROL}/symbols
            WORKING_DIRECTORY ${FILEOPEN_LIBS_CONTROL} COMMAND_ERROR_IS_FATAL ANY)"
        COMPONENT libraries-debian EXCLUDE_FROM_ALL)
    list(APPEND CPACK_DEBIAN_LIBS_PACKAGE_CONTROL_EXTRA ${FILEOPEN_LIBS_CONTROL}/symbols)
endif()

# What make install and make package need built, and nothing else (no tests).
add_custom_target(installables)
add_dependencies(installables fileopen doscmd fileopen_lib fileopen_shared fileopen_debian_files)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fileopen)
set(CPACK_PACKAGE_VENDOR "fileopen developers")
# The maintainer is read when the packages are made.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpackproject.cmake)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs programs-debian libraries libraries-debian development
    development-debian)
set(CPACK_COMPONENT_PROGRAMS_GROUP fileopen)
set(CPACK_COMPONENT_PROGRAMS-DEBIAN_GROUP fileopen)
set(CPACK_COMPONENT_LIBRARIES_GROUP libs)
set(CPACK_COMPONENT_LIBRARIES-DEBIAN_GROUP libs)
set(CPACK_COMPONENT_DEVELOPMENT_GROUP dev)
set(CPACK_COMPONENT_DEVELOPMENT-DEBIAN_GROUP dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES TRUE)
# Control files with the permissions Debian gives them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

set(CPACK_DEBIAN_FILEOPEN_PACKAGE_NAME fileopen)
set(CPACK_DEBIAN_FILEOPEN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILEOPEN_DESCRIPTION
"text-mode file-open dialog for terminals
fileopen opens a file-open dialog on an 80x25 colour text screen in the
terminal, lets the user pick a file with the keyboard and prints the chosen
file's full DOS path (or, with --host-path, its host path). The host file
system is seen as DOS drives with 8.3 names; doscmd runs the built-in command
interpreter (DIR, CD, drive changes) from the shell.")
# The packages of the shared libraries the programs link: the C library, ncursesw
# and terminfo, and the C++ runtime where it is not linked in. dpkg-shlibdeps
# finds them with their least versions; without it they are declared unversioned.
# (A sanitizer build also links the sanitizer runtimes, which only dpkg-shlibdeps names.)
set(FILEOPEN_DEBIAN_DEPENDS libc6 libncursesw6 libtinfo6)
if(NOT FILEOPEN_STATIC_CXX_RUNTIME OR FILEOPEN_SANITIZE OR FILEOPEN_FUZZ)
    list(APPEND FILEOPEN_DEBIAN_DEPENDS libgcc-s1 libstdc++6)
endif()
find_program(FILEOPEN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FILEOPEN_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_FILEOPEN_PACKAGE_SHLIBDEPS ON)
else()
    string(JOIN ", " CPACK_DEBIAN_FILEOPEN_PACKAGE_DEPENDS ${FILEOPEN_DEBIAN_DEPENDS})
endif()

# libfileopen1 declares the packages of the shared libraries it links, found by
# dpkg-shlibdeps when the packages are made (cmake/cpackproject.cmake); CPack's own
# run of it would add maintainer scripts that call ldconfig, which the trigger does.
set(CPACK_DEBIAN_LIBS_PACKAGE_NAME libfileopen1)
set(CPACK_DEBIAN_LIBS_PACKAGE_SECTION libs)
set(FILEOPEN_LIBRARY_DEPENDS libc6 libgcc-s1 libncursesw6 libstdc++6 libtinfo6)
string(JOIN ", " CPACK_DEBIAN_LIBS_PACKAGE_DEPENDS ${FILEOPEN_LIBRARY_DEPENDS})
set(CPACK_FILEOPEN_SHARED_LIBRARY ${PROJECT_BINARY_DIR}/libfileopen.so.${PROJECT_VERSION})
set(CPACK_FILEOPEN_DPKG_SHLIBDEPS "${FILEOPEN_DPKG_SHLIBDEPS}")
set(CPACK_DEBIAN_LIBS_DESCRIPTION
"text-mode file-open dialog for terminals (shared library)
libfileopen.so.1 opens a file-open dialog on an 80x25 colour text screen in the
terminal and returns the chosen file: in one call from C++
(fileopen::chooseFile) or from C and any language that calls C functions
(fileopen_choose), or on a console and a DOS machine of the program's own.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libfileopen-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The link libfileopen.so names the shared library of this very version; a
# program built against the static library links ncursesw.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libfileopen1 (= ${PROJECT_VERSION}), libncurses-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION
"text-mode file-open dialog for terminals (development files)
The headers of libfileopen, the link to the shared library and the static
library libfileopen.a, a CMake package configuration (find_package(fileopen):
fileopen::fileopen, fileopen::fileopen_static) and fileopen.pc and
fileopen-static.pc for pkg-config. fileopen::chooseFile, or fileopen_choose
from C, opens the dialog in the terminal and returns the chosen file in one
call; fileOpenDialog runs it on a console and a DOS machine of the program's
own.")
include(CPack)
