;;; zal-script-mode.el --- Zal conversation scripts, checked as you type by zal lsp  -*- lexical-binding: t -*-

;; A major mode for the engine's conversation scripts (*.zal, and *.txt under
;; a scripts/ folder; change the pattern to match yours) that starts
;; `zal lsp' through Eglot: the findings of `zal check' as Flymake
;; diagnostics, M-. from a link to its page, page names completed inside a
;; link's quotes, the pages in imenu, eglot-rename and the quick fixes.
;; Put this file on `load-path' and (require 'zal-script-mode) in your init
;; file.  Emacs 29 has Eglot built in; Emacs 28 needs it installed (Debian's
;; elpa-eglot).

;;; Code:

(require 'eglot)

(defgroup zal-script nil
  "Zal conversation scripts."
  :group 'languages)

(defcustom zal-script-command "zal"
  "The zal program that `zal-script-mode' starts as \"zal lsp\"."
  :type 'string)

(defvar zal-script-font-lock-keywords
  '(("\\[\\(page\\)=\"\\([^\"\n]*\\)"
     (1 font-lock-keyword-face) (2 font-lock-function-name-face))
    ("\\[\\(endpage\\)\\]" 1 font-lock-keyword-face)
    ("\\(\\[goto\\|\\[linkto\\|\\[nextpage\\|\\[append\\|random_page\\)=\"\\([^\"\n]*\\)"
     (1 font-lock-keyword-face) (2 font-lock-constant-face)))
  "The page declarations, their ends and the link tags with their targets.")

;;;###autoload
(define-derived-mode zal-script-mode text-mode "Zal-Script"
  "Major mode for Zal conversation scripts, checked by `zal lsp' through Eglot."
  (setq-local font-lock-defaults '(zal-script-font-lock-keywords)))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.zal\\'" . zal-script-mode))
;;;###autoload
(add-to-list 'auto-mode-alist '("/scripts/.*\\.txt\\'" . zal-script-mode))

;; A function, so that a later change of `zal-script-command' is seen.
(add-to-list 'eglot-server-programs
             `(zal-script-mode . ,(lambda (&optional _interactive) (list zal-script-command "lsp"))))
(add-hook 'zal-script-mode-hook #'eglot-ensure)

(provide 'zal-script-mode)
;;; zal-script-mode.el ends here
