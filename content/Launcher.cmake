# The launcher's package and descriptor, included by CMakeLists.txt:
#
#   \Vell\Bin\Vorela.ini    the module the host starts first
#   \Vell\Bin\Vorela.TAV    MainUI.IMG (background with the button faces), MainUI.RPK
#                           (selection marker, scroll-up and scroll-down marks), Gray.Tab
#                           and Dark.Tab (how unselected and dimmed icons are drawn)
#   \Vell\Bin\Vorela.so     the launcher module
#   \xxSave\                the second folder the launcher scans for descriptors

set(LAUNCHER_STAGE ${STAGE}/Vorela)
file(MAKE_DIRECTORY ${LAUNCHER_STAGE} ${DEVICE}/xxSave)

add_custom_command(OUTPUT ${LAUNCHER_STAGE}/MainUI.IMG
    COMMAND tavimg img ${SOURCES}/mainui.png ${LAUNCHER_STAGE}/MainUI.IMG --palette ${PALETTE}
    DEPENDS tavimg ${PALETTE} ${SOURCES}/mainui.png
    COMMENT "MainUI.IMG")
# Set items keep the order given: 0 the marker, 1 scroll up, 2 scroll down.
add_custom_command(OUTPUT ${LAUNCHER_STAGE}/MainUI.RPK
    COMMAND tavimg set ${LAUNCHER_STAGE}/MainUI.RPK --palette ${PALETTE}
            Marker=${SOURCES}/marker.png ScrollUp=${SOURCES}/scroll_up.png
            ScrollDown=${SOURCES}/scroll_down.png
    DEPENDS tavimg ${PALETTE} ${SOURCES}/marker.png ${SOURCES}/scroll_up.png ${SOURCES}/scroll_down.png
    COMMENT "MainUI.RPK")
# Icons of games that are not selected: mostly the icon, a little of the panel behind it.
# Dimmed games: mostly the panel.
add_custom_command(OUTPUT ${LAUNCHER_STAGE}/Gray.Tab
    COMMAND tavimg table ${LAUNCHER_STAGE}/Gray.Tab --palette ${PALETTE} --blend 0.4,0.6
    DEPENDS tavimg ${PALETTE}
    COMMENT "Gray.Tab")
add_custom_command(OUTPUT ${LAUNCHER_STAGE}/Dark.Tab
    COMMAND tavimg table ${LAUNCHER_STAGE}/Dark.Tab --palette ${PALETTE} --blend 0.75,0.25
    DEPENDS tavimg ${PALETTE}
    COMMENT "Dark.Tab")

tav_package(${DEVICE}/Vell/Bin/Vorela.TAV ${LAUNCHER_STAGE}
    ${LAUNCHER_STAGE}/MainUI.IMG ${LAUNCHER_STAGE}/MainUI.RPK ${LAUNCHER_STAGE}/Gray.Tab
    ${LAUNCHER_STAGE}/Dark.Tab)
tav_module(Vorela ${DEVICE}/Vell/Bin/Vorela.so)
list(APPEND DEVICE_FILES ${DEVICE}/Vell/Bin/Vorela.TAV)
