# Installation: the programs, the library with its public headers (exactly
# include/fileopen/), the man pages, a CMake package configuration
# (find_package(fileopen), fileopen::fileopen) and fileopen.pc for pkg-config.
# And the Debian packages fileopen and libfileopen-dev (make package).
#
# Components: "programs" and "manpages" (the programs and their man pages),
# "development" (library, headers, CMake and pkg-config files). The Debian
# packages take "programs" and "development" with the files Debian wants beside
# them (compressed man pages, copyright, changelog), which a plain install leaves out.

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
install(TARGETS fileopen_lib EXPORT fileopenTargets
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
configure_file(${PROJECT_SOURCE_DIR}/cmake/fileopen.pc.in ${PROJECT_BINARY_DIR}/fileopen.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/fileopen.pc DESTINATION ${FILEOPEN_INSTALL_PKGCONFIGDIR}
        COMPONENT development)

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
foreach(package fileopen libfileopen-dev)
    set(component development-debian)
    if(package STREQUAL fileopen)
        set(component programs-debian)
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
install(FILES examples/choose.cpp examples/twodialogs.cpp examples/CMakeLists.txt
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libfileopen-dev/examples
        COMPONENT development-debian EXCLUDE_FROM_ALL)

# What make install and make package need built, and nothing else (no tests).
add_custom_target(installables)
add_dependencies(installables fileopen doscmd fileopen_lib fileopen_debian_files)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fileopen)
set(CPACK_PACKAGE_VENDOR "fileopen developers")
# The maintainer is read when the packages are made.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpackproject.cmake)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs programs-debian development development-debian)
set(CPACK_COMPONENT_PROGRAMS_GROUP fileopen)
set(CPACK_COMPONENT_PROGRAMS-DEBIAN_GROUP fileopen)
set(CPACK_COMPONENT_DEVELOPMENT_GROUP dev)
set(CPACK_COMPONENT_DEVELOPMENT-DEBIAN_GROUP dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES TRUE)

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

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libfileopen-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# A program built against the library links ncursesw.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libncurses-dev")
set(CPACK_DEBIAN_DEV_DESCRIPTION
"text-mode file-open dialog for terminals (development files)
The static library libfileopen.a, its headers, a CMake package configuration
(find_package(fileopen), fileopen::fileopen) and fileopen.pc for pkg-config.
fileopen::chooseFile opens the dialog in the terminal and returns the chosen
file in one call; fileOpenDialog runs it on a console and a DOS machine of the
program's own.")
include(CPack)
