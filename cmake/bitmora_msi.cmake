# bitmora_add_msi(TARGET OUTPUT VERSION): builds OUTPUT, the Windows
# Installer package of bitmora.exe that calls itself VERSION, as part of
# the build (tools/make_msi.py over dialog/win32/bitmora.wxs, with wixl).
#
# The product code, which Windows Installer keys an installed product by,
# and the package code, which names one package file, are derived from the
# version (name-based GUIDs in the upgrade code's namespace): every version
# is a new product that replaces the older ones, and two builds of one
# version give the same package.
find_program(BITMORA_WIXL NAMES wixl REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(bitmora_add_msi target output version)
  # Never to change: it is what makes a later Bitmora replace an earlier one.
  set(upgrade_code CE1484D9-2589-4994-9047-F427B2350A74)
  set(wxs ${PROJECT_SOURCE_DIR}/dialog/win32/bitmora.wxs)
  string(UUID product_code NAMESPACE ${upgrade_code} NAME "Bitmora ${version} x64 product" TYPE SHA1 UPPER)
  string(UUID package_code NAMESPACE ${upgrade_code} NAME "Bitmora ${version} x64 package" TYPE SHA1 UPPER)
  set(icon ${PROJECT_SOURCE_DIR}/resources/icons/bitmora.ico)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make_msi.py
            --wixl ${BITMORA_WIXL} --wxs ${wxs}
            --exe $<TARGET_FILE:bitmora> --icon ${icon}
            --version ${version} --upgrade-code ${upgrade_code}
            --product-code ${product_code} --package-code ${package_code}
            ${output}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_msi.py ${wxs} ${icon} bitmora
    COMMENT "Windows Installer package ${output}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
  set_target_properties(${target} PROPERTIES
    BITMORA_MSI_FILE ${output}
    BITMORA_PRODUCT_CODE "{${product_code}}")
endfunction()
