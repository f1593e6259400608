# The COM configuration dialog, the About and ReadMe windows.

# The logo goes into the program as bytes; the picture file is read again
# whenever it changes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/logo.jpg)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/logo.jpg logoHex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," logoBytes "${logoHex}")
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/LogoData.cpp CONTENT
"#include <cstddef>
extern const unsigned char kLogoJpeg[];
extern const size_t kLogoJpegSize;
const unsigned char kLogoJpeg[] = {@logoBytes@};
const size_t kLogoJpegSize = sizeof(kLogoJpeg);
")

add_library(brisk_dialogs STATIC
    ComboInteger.cpp ComboInteger.h
    FrameCentring.cpp FrameCentring.h
    Logo.cpp Logo.h ${CMAKE_CURRENT_BINARY_DIR}/LogoData.cpp
    PictureBox.cpp PictureBox.h
    TForm_About.cpp TForm_About.h
    TForm_ComCfg.cpp TForm_ComCfg.h
    TForm_ReadMe.cpp TForm_ReadMe.h
)
target_include_directories(brisk_dialogs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(brisk_dialogs
    PUBLIC brisk_platform brisk_config brisk_job brisk_widgets brisk_common Qt6::Widgets
    PRIVATE JPEG::JPEG)

brisk_add_test(dialogs_tests
    SOURCES tests/dialogs/ComboIntegerTest.cpp tests/dialogs/TForm_ComCfgTest.cpp
            tests/dialogs/TForm_AboutTest.cpp tests/dialogs/TForm_ReadMeTest.cpp
            tests/dialogs/FrameCentringTest.cpp
    LIBS brisk_dialogs
    QT)
