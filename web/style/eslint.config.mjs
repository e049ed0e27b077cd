// ESLint's rules for the page's JavaScript (make style, scripts/js-style.sh):
// the recommended set, and the rules that catch the faults a page's script
// hides until a browser runs the line: a name no scope declares, a value set
// and never read, == where === was meant, a global made by accident.
import js from "@eslint/js";
import globals from "globals";

const faults = {
  ...js.configs.recommended.rules,
  "no-undef": "error",
  "no-unused-vars": ["error", { args: "after-used", caughtErrors: "none" }],
  eqeqeq: ["error", "always"],
  "prefer-const": "error",
  "no-var": "error",
  "no-implicit-globals": "error",
  "no-shadow": ["error", { builtinGlobals: false }],
  "no-use-before-define": ["error", { functions: false, classes: true, variables: false }],
  "no-self-compare": "error",
  "no-unused-expressions": "error",
  "no-invalid-this": "error",
  "no-unreachable-loop": "error",
  "no-promise-executor-return": "error",
  "no-template-curly-in-string": "error",
  "no-throw-literal": "error",
  "no-return-assign": "error",
  "no-sequences": "error",
  "array-callback-return": "error",
  "consistent-return": "error",
  "default-case-last": "error",
  radix: "error",
};

export default [
  {
    // The page's modules, run by the browser; Brevane is the viewer's factory, which brevane.js declares.
    files: ["web/*.js"],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: "module",
      globals: { ...globals.browser, ...globals.worker, Brevane: "readonly" },
    },
    rules: faults,
  },
  {
    // The page's state is one object, page of page_state.js: the page and its
    // parts keep no other variable at module scope.
    files: ["web/brevane_page.js", "web/page_*.js"],
    ignores: ["web/page_state.js"],
    rules: {
      "no-restricted-syntax": [
        "error",
        {
          selector:
            "Program > VariableDeclaration[kind!='const'], Program > ExportNamedDeclaration > VariableDeclaration[kind!='const']",
          message: "the page's state lives in page (web/page_state.js), not in a variable of a module",
        },
      ],
    },
  },
  {
    // The programs of the build and the tests run by Node.
    files: ["web/offline/*.mjs", "web/style/*.mjs", "tests/page/*.mjs"],
    languageOptions: { ecmaVersion: 2022, sourceType: "module", globals: { ...globals.node } },
    rules: faults,
  },
];
